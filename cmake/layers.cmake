# The game's layers, lowest first. Every library target under a layer's folder gets an include root that
# holds that layer and the ones below it (links to the source folders), and nothing else, so a header
# included the wrong way ("platform/" including a game header, "board/" including "play/") does not
# compile. scripts/check-layers checks the same rule over the sources, for the folders no build reaches.
set(CUBI_LAYERS platform levels frontend board play selection content app)
set(CUBI_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

set(layers_below)
foreach(layer ${CUBI_LAYERS})
  list(APPEND layers_below ${layer})
  file(MAKE_DIRECTORY ${CUBI_INCLUDE_ROOTS}/${layer})
  foreach(dir ${layers_below})
    if(NOT IS_SYMLINK ${CUBI_INCLUDE_ROOTS}/${layer}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${CUBI_INCLUDE_ROOTS}/${layer}/${dir} SYMBOLIC)
    endif()
  endforeach()
endforeach()

# Gives every target defined in dir or below it the include root of layer.
function(cubi_apply_layer_root dir layer)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      target_include_directories(${target} PUBLIC ${CUBI_INCLUDE_ROOTS}/${layer})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    cubi_apply_layer_root(${sub} ${layer})
  endforeach()
endfunction()

function(cubi_apply_layer_roots)
  get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${sub})
    string(REGEX REPLACE "/.*" "" top ${rel})
    if(top IN_LIST CUBI_LAYERS)
      cubi_apply_layer_root(${sub} ${top})
    endif()
  endforeach()
endfunction()
