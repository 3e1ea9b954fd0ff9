// Unmapping the shader compiler's clean pages: found through the loader's list of libraries, so no
// /proc parsing (which walks every page table) is needed to tell read-only segments from written ones.
#include "platform/render/gles3/compiler_code.h"

#include <algorithm>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>
#endif

namespace cubi {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

// A library with text relocations had its "read-only" code written at load: those pages are private
// copies, and unmapping them would lose the relocations.
bool HasTextRelocations(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL;
             ++d)
            if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
    return false;
}

bool IsCompilerLibrary(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return file.starts_with("libLLVM");
}

}  // namespace

bool TracerAttached() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    long tracer = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
    std::fclose(f);
    return tracer != 0;
}

std::size_t ReleaseCompilerCode() {
    // A debugger's breakpoints in the library are private copies of its code pages, which a release
    // would drop.
    if (TracerAttached()) return 0;
    using Range = std::pair<std::uintptr_t, std::uintptr_t>;
    std::vector<Range> ranges;
    // The ranges first, madvise after: the callback runs under the loader's lock.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (!info->dlpi_name || !IsCompilerLibrary(info->dlpi_name) || HasTextRelocations(*info))
                return 0;
            const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            // RELRO lies inside the writable segment, so the segments without PF_W were never written.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
                const std::uintptr_t start = (info->dlpi_addr + ph.p_vaddr + page - 1) / page * page;
                const std::uintptr_t end = (info->dlpi_addr + ph.p_vaddr + ph.p_filesz) / page * page;
                if (end > start) static_cast<std::vector<Range>*>(out)->emplace_back(start, end);
            }
            return 0;
        },
        &ranges);
    std::size_t released = 0;
    for (const auto& [start, end] : ranges)
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0) released += end - start;
    return released;
}

std::size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    std::fclose(f);
    return read ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

#else

bool TracerAttached() {
    return false;
}

std::size_t ReleaseCompilerCode() {
    return 0;
}

std::size_t ResidentBytes() {
    return 0;
}

#endif

bool CompilerCodeRelease::Due(double now, std::size_t resident) {
    lastCheck_ = now;
    const bool settled = lastResident_ != 0 && resident <= lastResident_ + settle_;
    lastResident_ = resident;
    // Measured from the lowest size since the last release, so memory let go elsewhere (a texture
    // dropped) does not hide a compile's growth. The first release needs only the size to settle.
    if (!releasedOnce_) return settled;
    base_ = std::min(base_, resident);
    return settled && resident >= base_ + growth_;
}

}  // namespace cubi
