// Compiling and linking a GLES program from its two sources. Needs the owning GLES 3.0 context current.
#pragma once

#include <string>

namespace cubi::render {

// The linked program's name; 0 with `log` naming the program, the stage and the driver's message when a
// stage does not compile or the program does not link.
unsigned LinkProgram(const char* vertex, const char* fragment, const std::string& name, std::string& log);

}  // namespace cubi::render
