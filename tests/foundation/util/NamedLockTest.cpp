/*
 * Exercises the named file lock between processes and between objects of one process. A forked
 * child holds a lock while the test body tries to take the same name, and two pipes keep the two
 * in step: one reports the child's result, the other tells it to let go. Tests wait for the report
 * before they try their own lock, so the outcome does not depend on scheduling.
 */
#include "foundation/util/NamedLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/EngineTestSupport.h"

namespace zarvo {
namespace {

// Runs each test inside a fresh working directory, where the lock files go.
class NamedLockTest : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so the old one is saved for later tests.
    // TearDown restores it before the members are destroyed, so the temporary directory is no
    // longer the current one when its object goes.
    void SetUp() override {
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_directory.Path());
    }
    void TearDown() override { std::filesystem::current_path(_previous); }

    engine::test::TempDir _directory;
    std::filesystem::path _previous;
};

// A child process that takes a lock, reports whether it got it, and holds it until told to go.
class LockHolderProcess {
public:
    LockHolderProcess(const char* name, bool isReadOnly, int timeoutMS) {
        if (::pipe(_report) != 0 || ::pipe(_release) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        // Both pipes must exist before the fork so that each side inherits them. Each side then
        // closes the ends it does not use; otherwise a read could not see end of file when the
        // other side exits.
        _pid = ::fork();
        if (_pid == 0) {
            ::close(_report[0]);
            ::close(_release[1]);
            char valid = 0;
            {
                // The inner block matters: _exit runs no destructors, so the lock has to leave
                // scope before it.
                NamedLock lock(name, isReadOnly, timeoutMS);
                valid = lock.IsValid() ? 1 : 0;
                (void)!::write(_report[1], &valid, 1);
                char go = 0;
                (void)!::read(_release[0], &go, 1);
            }
            ::_exit(0);
        }
        ::close(_report[1]);
        ::close(_release[0]);
    }

    // Blocks until the child has tried.
    bool GotLock() {
        char valid = 0;
        // If the child dies without reporting, the read returns 0 and this counts as no lock.
        return ::read(_report[0], &valid, 1) == 1 && valid == 1;
    }

    // Releases the child's lock and waits for it to exit.
    void Finish() {
        // Makes a second call harmless, since the destructor calls this after an explicit Finish.
        // It also covers a failed pipe or fork, where no child exists.
        if (_pid <= 0) return;
        const char go = 1;
        (void)!::write(_release[1], &go, 1);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(_report[0]);
        ::close(_release[1]);
        _pid = -1;
    }

    ~LockHolderProcess() { Finish(); }

private:
    int _report[2] = {-1, -1};
    int _release[2] = {-1, -1};
    pid_t _pid = -1;
};

// Both kinds of slash in the name become underscores, so the lock stays a single file in the
// working directory instead of needing subdirectories.
TEST_F(NamedLockTest, ReadersShareAcrossProcessesAndAWriterTimesOutUntilTheyRelease) {
    LockHolderProcess otherReader("save/slot\\1", true, 1000);
    ASSERT_TRUE(otherReader.GotLock());

    NamedLock reader("save/slot\\1", true, 1000);
    EXPECT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.Path(), _directory.Path() / "lock_save_slot_1");
    EXPECT_TRUE(std::filesystem::exists(_directory.Path() / "lock_save_slot_1"));

    const auto started = std::chrono::steady_clock::now();
    NamedLock blockedWriter("save/slot\\1", false, 50);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(blockedWriter.IsValid());
    EXPECT_GE(waited, std::chrono::milliseconds(50));

    reader.Dispose();
    // Disposing this process's reader must not release the child's share, so a writer still times
    // out.
    NamedLock stillBlocked("save/slot\\1", false, 20);
    EXPECT_FALSE(stillBlocked.IsValid()) << "the other process still reads";

    otherReader.Finish();
    NamedLock writer("save/slot\\1", false, 1000);
    EXPECT_TRUE(writer.IsValid());

    LockHolderProcess lateReader("save/slot\\1", true, 30);
    EXPECT_FALSE(lateReader.GotLock()) << "no reader while a writer holds the lock";
    lateReader.Finish();

    writer.Dispose();
    EXPECT_TRUE(std::filesystem::exists(_directory.Path() / "lock_save_slot_1")) << "the lock file stays";
}

TEST_F(NamedLockTest, AWriterWaitsForAReleaseWithinItsTimeout) {
    LockHolderProcess holder("data", false, 1000);
    ASSERT_TRUE(holder.GotLock());
    // The second lock gives up while the child holds the name. Finish waits for the child to exit,
    // so the third finds it free.
    NamedLock second("data", false, 30);
    EXPECT_FALSE(second.IsValid());
    holder.Finish();
    NamedLock third("data", false, 30);
    EXPECT_TRUE(third.IsValid());
}

TEST_F(NamedLockTest, ATimeoutBelowOneMakesNoAttempt) {
    for (int timeout : {0, -5}) {
        NamedLock lock("never", false, timeout);
        EXPECT_FALSE(lock.IsValid());
    }
    // An empty directory shows that not even the lock file was created.
    EXPECT_TRUE(std::filesystem::is_empty(_directory.Path()));
}

// Conflicts must hold per lock object. POSIX record locks belong to the process and would let the
// second one through.
TEST_F(NamedLockTest, LocksInOneProcessExcludeEachOtherToo) {
    NamedLock first("shared", false, 100);
    ASSERT_TRUE(first.IsValid());
    NamedLock second("shared", true, 20);
    EXPECT_FALSE(second.IsValid());
    first.Dispose();
    NamedLock third("shared", true, 20);
    EXPECT_TRUE(third.IsValid());
}

}  // namespace
}  // namespace zarvo
