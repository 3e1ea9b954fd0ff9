// The one translation unit that compiles stb_vorbis (third-party C code, built without our warnings).
#include <stb/stb_vorbis.h>
