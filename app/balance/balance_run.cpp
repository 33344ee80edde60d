/*
 * Plays every requested seed and turns the rows into the CSV and the plot. Each seed has a Seat
 * with its own save folder under one temporary root. One job plays in this process, while several
 * are forked, because a session works through static game instances that two runs in one process
 * would share. A child sends a byte per round over its pipe for the progress bar and leaves its
 * rows and any error as files in its folder. The parent follows the pipes until they close,
 * collects the children in seat order, and only then deletes the root.
 */
#include "balance_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "balance_plot.h"
#include "balance_session.h"
#include "platform/core/file_read.h"
#include "platform/core/file_write.h"
#include "platform/core/log.h"
#include "progress_bar.h"

namespace {

namespace fs = std::filesystem;

// A child's rows and its failure, in its own folder.
constexpr const char* kRowsFile = "rows.csv";
constexpr const char* kErrorFile = "error.txt";
// The limit given to each read of a child's file: 64 MiB.
constexpr size_t kMaxChildFile = size_t{64} << 20;
// The lock of the process that held a copied save is not part of the save.
constexpr const char* kLockFile = "aislemob.lock";

// -1 marks a seat without a process or without an open pipe. The loops over the seats test for it,
// so a seat that was never started is neither signalled nor waited for.
struct Seat {
    uint64_t seed = 0;
    std::string dataDir;
    pid_t pid = -1;
    int pipe = -1;  // a child's progress: one byte per round
};

// A folder for every seed's save under a fresh temporary one; the save given is copied
// into each, so seeds play from the same start and the original is never touched.
bool PrepareSeats(const BalanceCommandLine& o, const std::string& root, std::vector<Seat>& seats, std::string& error) {
    // The seeds are consecutive and therefore distinct, so no two folders share a name.
    for (int j = 0; j < o.jobs; ++j) {
        Seat seat;
        seat.seed = o.seed + static_cast<uint64_t>(j);
        seat.dataDir = (fs::path(root) / ("seed-" + std::to_string(seat.seed))).string();
        std::error_code ec;
        fs::create_directories(seat.dataDir, ec);
        if (!ec && !o.dataDir.empty()) {
            for (const fs::directory_entry& entry : fs::directory_iterator(o.dataDir, ec)) {
                if (entry.path().filename() == kLockFile) continue;
                fs::copy(entry.path(), fs::path(seat.dataDir) / entry.path().filename(), fs::copy_options::recursive,
                         ec);
                // Stops at once because the next successful copy would clear ec and hide this
                // failure.
                if (ec) break;
            }
        }
        if (ec) {
            error = "cannot prepare the save for seed " + std::to_string(seat.seed) +
                    (o.dataDir.empty() ? std::string() : " from '" + o.dataDir + "'") + ": " + ec.message();
            return false;
        }
        seats.push_back(seat);
    }
    return true;
}

BalanceSessionOptions SessionFor(const BalanceCommandLine& o, const Seat& seat) {
    BalanceSessionOptions s;
    s.seed = seat.seed;
    s.rounds = o.rounds;
    s.dataDir = seat.dataDir;
    s.policy = o.policy;
    return s;
}

// The child's side: play, say each round on the pipe, leave the rows in its folder.
[[noreturn]] void PlayInChild(const BalanceCommandLine& o, const Seat& seat, int pipe) {
    BalanceSessionOptions s = SessionFor(o, seat);
    // The parent counts bytes and not their value, so any single byte would do. A write
    // interrupted by a signal is repeated, or the bar would fall one round short.
    s.onRound = [pipe](const RoundRow&) {
        const char tick = 'r';
        while (::write(pipe, &tick, 1) < 0 && errno == EINTR) {}
    };
    const BalanceSessionResult result = PlayBalanceSession(s);
    std::string error;
    // The rows are written even after a failed session, so the rounds that were finished still
    // reach the CSV. The error file is written only on failure, and its presence is what
    // CollectChild looks for first.
    bool wrote = engine::WriteWholeFile((fs::path(seat.dataDir) / kRowsFile).string(), RoundsCsv(result.rows), error);
    if (!result.ok())
        wrote &= engine::WriteWholeFile((fs::path(seat.dataDir) / kErrorFile).string(), result.error, error);
    ::close(pipe);
    // _exit skips the stdio flush and the exit handlers inherited from the parent, so buffered
    // output has to be flushed by hand.
    std::fflush(nullptr);
    ::_exit(result.ok() && wrote ? 0 : 1);
}

// Forks one child per seat and records its pid and the read end of its pipe. On failure it returns
// with the earlier children still running, and the caller has to stop and collect them.
bool StartChildren(const BalanceCommandLine& o, std::vector<Seat>& seats, std::string& error) {
    // Output still buffered here would be copied into each child and printed again when the child
    // flushes.
    std::fflush(nullptr);
    for (Seat& seat : seats) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("cannot make a pipe for a seed's process: ") + std::strerror(errno);
            return false;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            error = std::string("cannot start a seed's process: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the siblings started before it. Its own seat
            // still holds -1 at this point, which is why its own read end is closed separately.
            for (const Seat& other : seats) {
                if (other.pipe >= 0) ::close(other.pipe);
            }
            // Does not return, so the child never goes on with the parent's loop.
            PlayInChild(o, seat, fds[1]);
        }
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now. If it stayed open, the pipe would
        // never report its end and FollowChildren would wait forever.
        seat.pid = pid;
        seat.pipe = fds[0];
    }
    return true;
}

// Counts the children's rounds on the bar until every pipe is closed.
void FollowChildren(std::vector<Seat>& seats, ProgressBar& bar) {
    for (;;) {
        // The list is rebuilt on each pass from the pipes still open, so a finished child drops
        // out as soon as its pipe is set to -1.
        std::vector<pollfd> fds;
        for (const Seat& s : seats) {
            if (s.pipe >= 0) fds.push_back({s.pipe, POLLIN, 0});
        }
        if (fds.empty()) return;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (const pollfd& p : fds) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[64];
            // Each byte is one round, so three waiting bytes advance the bar by three. With 150
            // waiting, the passes read 64, 64 and 22. After a hang-up the remaining bytes are
            // still delivered first, and only then does read return 0.
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n > 0) {
                bar.Advance(static_cast<int>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of the pipe or a real read error: either way this child has no more progress to
            // report.
            for (Seat& s : seats) {
                if (s.pipe == p.fd) {
                    ::close(s.pipe);
                    s.pipe = -1;
                }
            }
        }
    }
}

// A child's rows and failure, after it ended.
void CollectChild(const Seat& seat, BalanceRunResult& result) {
    int status = 0;
    while (::waitpid(seat.pid, &status, 0) < 0 && errno == EINTR) {}
    const std::string seedName = "seed " + std::to_string(seat.seed);
    std::string text;
    if (engine::ReadRegularFile((fs::path(seat.dataDir) / kErrorFile).string(), kMaxChildFile, text).ok()) {
        result.errors.push_back(text);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.errors.push_back(seedName + ": its process " +
                                (WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                                     : "exited with status " + std::to_string(WEXITSTATUS(status))));
    }
    text.clear();
    std::string error;
    // A child that was stopped early may have left no rows.
    if (!engine::ReadRegularFile((fs::path(seat.dataDir) / kRowsFile).string(), kMaxChildFile, text).ok()) return;
    if (!ParseRoundsCsv(text, result.rows, error)) result.errors.push_back(seedName + ": its rows: " + error);
}

std::string Title(const BalanceCommandLine& o, const std::vector<RoundRow>& rows) {
    std::string title =
        std::to_string(o.rounds) + " ROUNDS, " + o.policy.Describe() + ", SEED " + std::to_string(o.seed);
    // Seed 5 with four jobs reads "SEED 5 TO 8 (MEAN)". The command line parser has already made
    // sure that this sum does not overflow.
    if (o.jobs > 1) title += " TO " + std::to_string(o.seed + static_cast<uint64_t>(o.jobs - 1)) + " (MEAN)";
    if (rows.empty()) title += ", NO ROUND PLAYED";
    return title;
}

}  // namespace

BalanceRunResult RunBalance(const BalanceCommandLine& o, std::FILE* progress, bool terminal) {
    BalanceRunResult result;
    // mkdtemp replaces the six X characters in place, so after the call the string holds the real
    // folder name.
    std::string pattern = (fs::temp_directory_path() / "aislemob-balance-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        result.errors.push_back(std::string("cannot make a temporary folder: ") + std::strerror(errno));
        result.exitStatus = 1;
        return result;
    }
    const std::string root = pattern;
    std::vector<Seat> seats;
    std::string error;
    ProgressBar bar(o.rounds * o.jobs, progress, terminal);
    if (!PrepareSeats(o, root, seats, error)) {
        result.errors.push_back(error);
    } else if (o.jobs == 1) {
        BalanceSessionOptions s = SessionFor(o, seats[0]);
        s.onRound = [&bar](const RoundRow&) { bar.Advance(); };
        BalanceSessionResult played = PlayBalanceSession(s);
        result.rows = std::move(played.rows);
        if (!played.ok()) result.errors.push_back(played.error);
    } else if (!StartChildren(o, seats, error)) {
        result.errors.push_back(error);
        for (Seat& s : seats) {
            // The test matters because kill with a pid of -1 would signal every process this user
            // may signal, and a seat that was not started still holds -1.
            if (s.pid > 0) ::kill(s.pid, SIGTERM);
        }
        // The stopped children's pipes close as they end, so this returns and each started child
        // can then be collected instead of staying a zombie.
        FollowChildren(seats, bar);
        for (const Seat& s : seats) {
            if (s.pid > 0) CollectChild(s, result);
        }
    } else {
        FollowChildren(seats, bar);
        // In seed order, whatever order they finished in.
        for (const Seat& s : seats) CollectChild(s, result);
    }
    bar.Finish();
    std::error_code ec;
    // Comes after the collecting because the children's rows are in this folder. A failure to
    // delete it does not count as an error of the run.
    fs::remove_all(root, ec);

    // Both outputs are attempted whatever failed before, so a run in which one seed broke still
    // leaves the other seeds' rows and a plot.
    if (!engine::ReplaceWholeFile(o.csvPath, RoundsCsv(result.rows), error)) result.errors.push_back("csv " + error);
    if (!WriteBalancePlot(result.rows, Title(o, result.rows), o.plotPath, error)) result.errors.push_back(error);
    result.exitStatus = result.errors.empty() ? 0 : 1;
    return result;
}
