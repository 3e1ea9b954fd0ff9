// Kill test of the records: runs the headless game RUNS times, each run finishing a short level (its own
// level index, so records pile up in one prefs file), and sends SIGKILL at a random moment of the run.
// After every run the prefs file must parse without a complaint, and every level whose final dialog the
// run printed before the kill must have its record (time and count) in the file.
//
//   crashtest GAME [--runs N] [--dir DIR] [--seed S]      (defaults: 200 runs, a fresh folder in /tmp)
//
// Exit 0 when every run held, 1 on the first broken promise, 2 on a usage or set-up error.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace {

constexpr int kLevels = 20;  // classic theme 0, indices 0..19: small layouts

const char* const kScript =
    "until MakeCube.StartFlag == true 30\n"
    "play all\n"
    "until exists:MenuPanel/Canvas/FinalPanel == 1 30\n"
    "print exists:MenuPanel/Canvas/FinalPanel\n";

struct RunResult {
    bool dialogSeen = false;
    bool killed = false;
    int exitCode = -1;
    double seconds = 0;
};

// Runs the game once; kills it after killAfter seconds unless it ends first (killAfter < 0: never).
RunResult RunGame(const std::string& game, const std::string& prefs, const std::string& script, int level,
                  double killAfter) {
    RunResult r;
    int out[2];
    if (::pipe(out) != 0) return r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const std::string levelArg = "0:" + std::to_string(level);
        ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "1", "--scene", "MainGame", "--level",
                levelArg.c_str(), "--prefs", prefs.c_str(), "--script", script.c_str(),
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(out[1]);
    // Read the output on a thread, so the pipe never fills while the kill timer runs.
    std::string output;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            output.append(buf, static_cast<std::size_t>(n));
    });
    int status = 0;
    if (killAfter >= 0) {
        const auto deadline = start + std::chrono::duration<double>(killAfter);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(child, &status, WNOHANG) == child) goto ended;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, &status, 0);
ended:
    reader.join();
    ::close(out[0]);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.dialogSeen = output.find("exists:MenuPanel/Canvas/FinalPanel = 1") != std::string::npos;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: crashtest GAME [--runs N] [--dir DIR] [--seed S]\n");
        return 2;
    }
    const std::string game = argv[1];
    int runs = 200;
    unsigned seed = 1;
    std::string dir;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (flag == "--dir")
            dir = argv[i + 1];
        else if (flag == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else {
            std::fprintf(stderr, "crashtest: unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    if (dir.empty()) dir = "/tmp/cubi-crashtest-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string prefs = dir + "/prefs.json";
    const std::string script = dir + "/finish.scn";
    std::ofstream(script) << kScript;

    // One whole run of each level first: how long it takes, and proof that it shows the dialog at all.
    std::vector<double> duration(kLevels);
    for (int level = 0; level < kLevels && level < runs; ++level) {
        RunResult whole = RunGame(game, dir + "/calibration.json", script, level, -1);
        if (whole.exitCode != 0 || !whole.dialogSeen) {
            std::fprintf(stderr, "crashtest: level %d without a kill did not finish (exit %d)\n", level,
                         whole.exitCode);
            return 2;
        }
        duration[static_cast<std::size_t>(level)] = whole.seconds;
    }

    // Half the kills anywhere in a run, half in its last third, where the record is written and the
    // dialog appears.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::map<int, int> seen;     // dialogs seen per level
    std::map<int, int> started;  // runs per level
    int killedBeforeDialog = 0, killedAfterDialog = 0, finished = 0;
    cubi::Log::SetConsoleEnabled(false);
    std::vector<std::string> errors;
    cubi::Log::SetSink([&](const char* level, const std::string& text) {
        if (std::string(level) == "error") errors.push_back(text);
    });
    for (int run = 0; run < runs; ++run) {
        const int level = run % kLevels;
        const double d = duration[static_cast<std::size_t>(level)];
        const double killAfter = run % 2 == 0 ? unit(random) * d * 1.1 : d * (0.67 + 0.43 * unit(random));
        RunResult r = RunGame(game, prefs, script, level, killAfter);
        ++started[level];
        if (r.dialogSeen) ++seen[level];
        if (!r.killed)
            ++finished;
        else if (r.dialogSeen)
            ++killedAfterDialog;
        else
            ++killedBeforeDialog;

        errors.clear();
        cubi::Prefs::Open(prefs);
        if (!errors.empty()) {
            std::printf("crashtest: run %d (killed after %.3f s): the prefs file did not load: %s\n", run,
                        killAfter, errors[0].c_str());
            return 1;
        }
        for (const auto& [lvl, dialogs] : seen) {
            const std::string slot = "0_" + std::to_string(lvl);
            const int count = cubi::Prefs::GetInt("RecordCount" + slot);
            const float time = cubi::Prefs::GetFloat("RecordTime" + slot);
            if (count < dialogs || time <= 0.0f || count > started[lvl]) {
                std::printf(
                    "crashtest: run %d (killed after %.3f s): level %d shows %d dialogs seen in %d runs, "
                    "but the file holds count %d, time %.2f\n",
                    run, killAfter, lvl, dialogs, started[lvl], count, time);
                return 1;
            }
        }
        cubi::Prefs::UseMemoryOnly();
    }
    int dialogs = 0;
    for (const auto& [lvl, n] : seen) dialogs += n;
    double longest = 0;
    for (double d : duration) longest = d > longest ? d : longest;
    std::printf(
        "crashtest: %d runs (a whole run takes up to %.3f s): %d killed before the dialog, %d after "
        "it, %d finished; %d dialogs seen, every one's record on disk, the file parsed after every "
        "run\n",
        runs, longest, killedBeforeDialog, killedAfterDialog, finished, dialogs);
    std::filesystem::remove_all(dir);
    return 0;
}
