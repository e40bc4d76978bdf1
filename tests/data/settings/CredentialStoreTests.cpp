/*
 * Tests a token store that keeps its entries in one file, from saving, listing by prefix and
 * removing to refusing a file whose mode or kind was changed from outside. Each test works in a
 * temporary folder of its own and checks the file on disk and the recorded log lines as well as
 * the store's answers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/settings/CredentialStore.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::data {
namespace {

class CredentialStoreTest : public ::testing::Test {
protected:
    engine::test::TempDir folder;
    // The fixture does not create the AppData folder, so the first Store has to succeed without
    // it.
    std::filesystem::path path = folder.Path() / "AppData" / "Credentials.json";
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    FileCredentialStore store{path, log};

    // The mask drops the file type bits and keeps the permissions. stat follows links, so for a
    // link this is the target's mode, and a failed stat leaves 0, which no check here accepts.
    unsigned Mode() const {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
};

TEST_F(CredentialStoreTest, TokensAreKeptInAFileOnlyTheUserMayReadAndRemovedByKey) {
    ::umask(0);  // the store's own mode must not depend on the process's mask
    EXPECT_TRUE(store.Store("prod/a", "token-a"));
    EXPECT_TRUE(store.Store("prod/b", "token-b"));
    EXPECT_TRUE(store.Store("dev/a", "token-dev"));
    ::umask(022);
    // With the mask at 0, a file created with the common 0666 would keep all those bits, so 0600
    // has to come from the store itself.
    EXPECT_EQ(Mode(), 0600u);
    EXPECT_EQ(FileCredentialStore(path, log).Load("prod/a"), "token-a") << "a later run finds it";
    EXPECT_EQ(store.Keys("prod/"), (std::vector<std::string>{"prod/a", "prod/b"}));
    EXPECT_TRUE(store.Remove("prod/a"));
    EXPECT_EQ(store.Load("prod/a"), std::nullopt);
    EXPECT_EQ(store.Load("dev/a"), "token-dev");
    EXPECT_EQ(log->Lines().size(), 0u) << ::testing::PrintToString(log->Lines());
}

TEST_F(CredentialStoreTest, AStoreOthersMayReadOrALinkIsNotTrustedAndTheNextWriteMakesItPrivate) {
    ASSERT_TRUE(store.Store("prod/a", "token-a"));
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const std::filesystem::path elsewhere = folder.Path() / "elsewhere.json";
    const std::vector<Case> cases = {
        {"readable by others", [&] { std::filesystem::permissions(path, std::filesystem::perms(0644)); }},
        {"writable by the group", [&] { std::filesystem::permissions(path, std::filesystem::perms(0620)); }},
        {"a link to another file",
         [&] {
             // The copy has the same content and permissions, so being a link is all that sets the
             // path apart from a file the store accepts.
             std::filesystem::copy_file(path, elsewhere, std::filesystem::copy_options::overwrite_existing);
             std::filesystem::remove(path);
             std::filesystem::create_symlink(elsewhere, path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a readable store and, after the change, an empty log, so the
        // refusal and its line belong to that case alone.
        ASSERT_TRUE(store.Store("prod/a", "token-a"));
        c.spoil();
        log->Clear();
        EXPECT_EQ(store.Load("prod/a"), std::nullopt);
        EXPECT_TRUE(log->Contains("is not a private file") || log->Contains("cannot be opened"))
            << ::testing::PrintToString(log->Lines());
        EXPECT_FALSE(log->Contains("token-a")) << "no token in a log line";
        // Writing must still work after a refused read, and it replaces the link instead of
        // writing through it. is_symlink looks at the path itself, which Mode does not.
        ASSERT_TRUE(store.Store("prod/a", "token-new"));
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_EQ(Mode(), 0600u);
        EXPECT_EQ(store.Load("prod/a"), "token-new");
    }
}

}  // namespace
}  // namespace skyrend::data
