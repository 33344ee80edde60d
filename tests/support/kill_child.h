#pragma once
// Runs a body in a forked child that reports each stage by a byte on a pipe and then
// waits; the parent kills it with SIGKILL after `stages` bytes. What the child left
// on disk is then all a test can look at, as after a real crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

// Open no file the child could share before calling: the child gets a copy of the
// parent's descriptors.
inline void RunAndKill(int stages, const std::function<void(int writeFd)>& body) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        for (;;) pause();
    }
    close(fds[1]);
    char byte;
    for (int i = 0; i < stages; ++i) ASSERT_EQ(read(fds[0], &byte, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// Called in the child: tells the parent one more stage is done.
inline void SignalStage(int fd) {
    char byte = 1;
    if (write(fd, &byte, 1) != 1) _exit(3);
}

}  // namespace testing_support
