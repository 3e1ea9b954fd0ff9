// Whole-file saves that a crash or a kill cannot tear: the text goes to a temporary file beside the
// target, is synced, and replaces the target by a rename, after which the folder is synced too. And the
// way a file that cannot be used is moved out of the way instead of being lost.
#pragma once

#include <string>

namespace cubi {

// Writes text to file atomically, creating its folder. False with the reason when any step fails; the
// old file is then left as it was and no temporary file stays behind.
bool WriteFileAtomically(const std::string& file, const std::string& text, std::string& error);

// Atomic writes and deletions done by one background thread, so the frame that asks never waits on
// the disk. For each file only the newest request counts: one still waiting is replaced by the next
// (a deletion by a write, a write by a deletion). A failed write logs one error line with the tag.
// Builds without threads do the work at once. Main thread only, apart from the writer itself.
class BackgroundFileWriter {
  public:
    static void Write(const std::string& file, std::string text, const std::string& tag);
    static void Remove(const std::string& file);
    // Waits until every request made so far is done.
    static void Flush();
};

// Renames file to "<file>.corrupt-<unix time>" (with "-N" added if that exists). Returns the new name,
// or empty with the reason when the rename failed.
std::string MoveFileAside(const std::string& file, std::string& error);

}  // namespace cubi
