// Runs before the game: mounts the lasting folder (IndexedDB) and loads it before main() starts, gives
// the game a way to push it back, and turns the browser's back gesture into the game's back key.
(function () {
  var preRun = Module['preRun'] || [];
  if (typeof preRun === 'function') preRun = [preRun];
  Module['preRun'] = preRun;
  preRun.push(function () {
    Module.cubiStorageLasting = false;
    try {
      FS.mkdir('/persist');
      FS.mount(IDBFS, {}, '/persist');
    } catch (e) {
      console.warn('cubitaire: no lasting storage: ' + e);
      return;
    }
    addRunDependency('cubi-persist');
    FS.syncfs(true, function (err) {
      if (err) console.warn('cubitaire: stored files could not be read: ' + err);
      else Module.cubiStorageLasting = true;
      removeRunDependency('cubi-persist');
    });
  });

  // One push at a time; a request during a push runs once more after it, so the last save always lands.
  var pushing = false, again = false;
  Module.cubiPersist = function () {
    if (!Module.cubiStorageLasting) return;
    if (pushing) {
      again = true;
      return;
    }
    pushing = true;
    FS.syncfs(false, function (err) {
      pushing = false;
      if (err) console.warn('cubitaire: saving to lasting storage failed: ' + err);
      Module.cubiPersistCount = (Module.cubiPersistCount || 0) + 1;
      if (again) {
        again = false;
        Module.cubiPersist();
      }
    });
  };

  // WebGL masks the renderer's name; the debug extension, where offered, tells a software one.
  Module.cubiSoftwareWebGl = function () {
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      var lose = gl && gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  };

  // The back gesture walks the page's history: keep one entry of our own on top and turn each step
  // back into the back key.
  var postRun = Module['postRun'] || [];
  if (typeof postRun === 'function') postRun = [postRun];
  Module['postRun'] = postRun;
  postRun.push(function () {
    history.pushState({ cubitaire: true }, '');
    window.addEventListener('popstate', function () {
      Module['_cubi_web_back']();
      history.pushState({ cubitaire: true }, '');
    });
  });
})();
