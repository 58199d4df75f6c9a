// The storefront stand-in's cloud: files kept under new random codes and read back by them, and typed texts
// that are not codes (paths above all) refused before the folder is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/services/cloud_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test an emptied folder named after the test itself, so files from one cannot be
// mistaken for another's. The cloud sits a level below root, under "storefront", which leaves root
// free for files a code must not reach.
class CloudStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = DataFolder() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removes what a run that died before TearDown left behind; a missing folder is no error here.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path Cloud() const { return CloudStore::FolderOf(root / "storefront"); }

  fs::path root;
  LogCapture log;
};

TEST_F(CloudStoreTest, AFileKeptUnderANewCodeIsReadBackByIt) {
  const CloudStore cloud(Cloud());
  const std::optional<std::string> code = cloud.Put("the whole slot");
  ASSERT_TRUE(code);
  EXPECT_TRUE(CloudStore::IsCode(*code)) << *code;
  EXPECT_TRUE(fs::is_regular_file(root / "storefront" / "cloud" / (*code + ".VASK")));
  std::string why;
  // A second store reads the file, so the text has to come from the disk and not from the first
  // object's memory.
  EXPECT_EQ(CloudStore(Cloud()).Get(*code, 1024, why), "the whole slot") << why;

  std::set<std::string> codes{*code};
  // A failed Put adds an empty string, which the check below finds. One code from above and twenty
  // from here make 21.
  for (int i = 0; i < 20; ++i) codes.insert(cloud.Put("another").value_or(""));
  EXPECT_EQ(codes.size(), 21u) << "every file has a code of its own";
  EXPECT_FALSE(codes.contains(""));
}

TEST_F(CloudStoreTest, ATextThatIsNotACodeNeverReachesAFile) {
  const CloudStore cloud(Cloud());
  fs::create_directories(Cloud());
  // Files a path-like text could reach if it were taken as a name.
  ASSERT_TRUE(WriteFileAtomic(root / "storefront" / "x.VASK", "outside"));
  // The name an empty text would give once the extension is added.
  ASSERT_TRUE(WriteFileAtomic(Cloud() / ".VASK", "no name"));
  const std::string twenty(CloudStore::kCodeLength, 'a');
  ASSERT_TRUE(WriteFileAtomic(Cloud() / (twenty + ".VASK"), "kept"));
  // Several entries have the right length, such as "../x" and sixteen letters, so a check of the
  // length alone would let them through.
  const std::string notCodes[] = {"../x",
                                  "",
                                  twenty + "a",
                                  twenty.substr(1),
                                  "../x" + twenty.substr(4),
                                  "AAAAAAAAAAAAAAAAAAAA",
                                  "aaaaaaaaaaaaaaaaaaa/",
                                  "aaaaaaaaaaaaaaaaaa..",
                                  std::string("aaaaaaaaaaaaaaaaaaa\0", 20),
                                  "/" + twenty.substr(1),
                                  twenty + ".VASK"};
  for (const std::string& text : notCodes) {
    SCOPED_TRACE("\"" + text + "\"");
    EXPECT_FALSE(CloudStore::IsCode(text));
    std::string why;
    EXPECT_FALSE(cloud.Get(text, 1024, why));
    // A missing file also fails, so the reason has to show that the form of the text was refused.
    EXPECT_NE(why.find("is not a code"), std::string::npos) << why;
  }
  std::string why;
  EXPECT_EQ(cloud.Get(twenty, 1024, why), "kept") << "the lowercase code itself is read";
}

TEST_F(CloudStoreTest, AMissingOversizeOrLinkedFileIsRefused) {
  const CloudStore cloud(Cloud());
  const std::string code = cloud.Put(std::string(2000, 'x')).value_or("");
  ASSERT_FALSE(code.empty());
  std::string why;
  // The file holds 2000 bytes, so a limit of 1999 is passed by one.
  EXPECT_FALSE(cloud.Get(code, 1999, why));
  EXPECT_NE(why.find("more than"), std::string::npos) << why;

  const std::string missing(CloudStore::kCodeLength, '7');
  EXPECT_FALSE(cloud.Get(missing, 1024, why));
  EXPECT_EQ(why, "has nothing kept under it");

  ASSERT_TRUE(WriteFileAtomic(root / "secret.txt", "this player's own file"));
  const std::string linked(CloudStore::kCodeLength, 'l');
  // The target exists and is far below the limit, which leaves the link itself as the reason for
  // refusal.
  fs::create_symlink(root / "secret.txt", Cloud() / (linked + ".VASK"));
  EXPECT_FALSE(cloud.Get(linked, 1024, why));
  EXPECT_EQ(why, "is kept as something other than a plain file");
}

TEST_F(CloudStoreTest, NothingIsKeptWhenTheCloudFolderCannotBeMade) {
  fs::create_directories(root / "storefront");
  // A plain file in the folder's place stops the superuser too, unlike a missing permission.
  ASSERT_TRUE(WriteFileAtomic(Cloud(), "a file where the folder goes"));
  EXPECT_FALSE(CloudStore(Cloud()).Put("slot"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be made"));
}

}  // namespace
}  // namespace engine
