// The interface's shared parts and where the art is found; the null backend is in null/.
#include "platform/render/render_backend.h"

#include <filesystem>

#include "platform/services/data_dir.h"

namespace cubi {

RenderBackend::~RenderBackend() = default;

#ifndef CUBI_HAVE_GLES3
void PreloadArt(const std::string&) {}

std::unique_ptr<RenderBackend> CreateGles3RenderBackend(const std::string&, std::string& error) {
    error = "this build has no GLES renderer";
    return nullptr;
}
#endif

std::string DefaultArtDir() {
    if (const char* env = std::getenv("CUBI_ART_DIR"); env && *env) return env;
    return (std::filesystem::path(DataDir()) / "art").string();
}

}  // namespace cubi
