// The in-app purchase engine against the simulated store: answers after the store's delay, the
// pending-request list, error mapping, restores, the local emulation, and a damaged store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_game.h"
#include "fifo_watch.h"
#include "inapp_purchase.h"
#include "platform_services.h"
#include "temp_dir.h"

#include <bps/paymentservice.h>
#include <standin/standin.h>

#include <filesystem>

namespace {

BaseInAppDef* Product(const char* id, const char* sku) {
  BaseInAppDef* def = new BaseInAppDef();
  def->m_strProductId = id;
  def->m_bEnabled = 1;
  def->m_strStoreId3 = sku;
  return def;
}

class PurchaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.ok());
    g_fakeLog.clear();
    g_requests.RemoveAll();
    StartRun();
  }
  void TearDown() override {
    delete engine;
    g_pGame = nullptr;
    bps_shutdown();
    g_requests.RemoveAll();
  }

  // A fresh program run in the same runtime root: new platform state, a new engine.
  void StartRun() {
    delete engine;
    standin::Config config;
    config.backend = standin::Backend::Headless;
    standin::Configure(config);
    bps_initialize();
    g_pGame = &game;
    engine = new CInAppPurchaseEngine(&game);
    ASSERT_TRUE(engine->Init());
    engine->AddShopItem(Product("0_99", "sku.small"));
    engine->AddShopItem(Product("1_99", "sku.medium"));
    engine->ShopListComplete();
  }

  void StoreAnswers(const char* rule) {
    standin::JournalEvent e;
    ASSERT_EQ(standin::ParseJournalLine(std::string("0 store ") + rule, &e, nullptr),
              standin::LineResult::Event);
    standin::Post(e);
  }

  // Runs frames of the event loop, handing payment events to the engine's handler.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      for (;;) {
        bps_event_t* event = nullptr;
        ASSERT_EQ(bps_get_event(&event, 0), BPS_SUCCESS);
        if (!event) break;
        if (bps_event_get_domain(event) == paymentservice_get_domain()) handlePaymentEvent(event);
      }
  }

  std::vector<std::string> PendingSkus() {
    std::vector<std::string> out;
    for (int i = 0; i < g_requests.GetSize(); ++i)
      out.push_back(g_requests.GetAt(i).sku);
    return out;
  }

  ScopedTempDir root;
  FakeGame game;
  CInAppPurchaseEngine* engine = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(PurchaseTest, PurchaseIsAnsweredAfterTheDelayAndFoundByALaterRestore) {
  StoreAnswers("purchase success 5");
  BaseInAppDef* medium = engine->Find_InAppDef_BasedOnId("1_99");
  ASSERT_NE(medium, nullptr);
  EXPECT_EQ(engine->Find_InAppDef_BasedOnPlatformId("sku.medium"), medium);
  EXPECT_EQ(engine->Find_InAppDef_BasedOnPlatformId("1_99"), nullptr);
  ASSERT_TRUE(engine->TryToPurchase(medium));
  EXPECT_EQ(PendingSkus(), Log{"sku.medium"});
  Frames(5);
  EXPECT_TRUE(g_fakeLog.empty());
  Frames(1);
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.medium 0"});
  EXPECT_TRUE(PendingSkus().empty());

  StartRun();
  g_fakeLog.clear();
  ASSERT_TRUE(engine->TryToRestorePurchases());
  Frames(31);
  EXPECT_EQ(g_fakeLog, (Log{"purchase sku.medium 0", "restore finished"}));
}

// A journal may delay an answer by any count up to INT_MAX frames: added to the frame of the request,
// the delay stops at the largest frame there is instead of wrapping to one already past, which would
// answer (and credit the purchase) at once.
TEST_F(PurchaseTest, AnAnswerDelayedByTheLargestCountNeverComesEarly) {
  StoreAnswers("purchase success 2147483647");
  Frames(3);
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  Frames(100);
  EXPECT_TRUE(g_fakeLog.empty());
  EXPECT_EQ(PendingSkus(), Log{"sku.small"});
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A store file with one damaged line keeps its good purchases: the next purchase is remembered with
// them, the damaged file is kept aside as it was, and a later restore finds them all.
TEST_F(PurchaseTest, ADamagedStoreFileKeepsItsGoodPurchasesAndIsKeptAside) {
  std::filesystem::create_directories("store");
  const std::string damaged = "sku.small\nsku with a blank\nsku.old\n";
  std::ofstream("store/purchases.txt", std::ios::binary) << damaged;
  StoreAnswers("purchase success 5");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("1_99")));
  Frames(6);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.medium 0"});
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(
      err.find("sprocklet: store: store/purchases.txt is damaged (line 2 is no product id); it is kept as "
               "store/purchases.txt.damaged and its 2 good lines stay"),
      std::string::npos)
      << err;
  EXPECT_EQ(Slurp("store/purchases.txt.damaged"), damaged);
  EXPECT_EQ(Slurp("store/purchases.txt"), "sku.small\nsku.old\nsku.medium\n");

  StartRun();
  g_fakeLog.clear();
  ASSERT_TRUE(engine->TryToRestorePurchases());
  Frames(31);
  EXPECT_EQ(g_fakeLog,
            (Log{"purchase sku.small 0", "purchase sku.old 0", "purchase sku.medium 0", "restore finished"}));
}

// The game sells three products: a store file far past what the store keeps (200,000 lines, which
// froze a purchase's answer for half a minute while they were read and compared) is not read. It is
// refused in one line and kept aside whole, and the purchase is remembered in a fresh file; so is a
// small file naming more products than the store keeps. Lines that repeat an id are one purchase.
TEST_F(PurchaseTest, AStoreFilePastWhatTheStoreKeepsIsRefusedAndKeptAside) {
  std::string huge;
  for (int i = 0; i < 200000; ++i)
    huge += "sku.n" + std::to_string(i) + "\n";
  std::string many;
  for (int i = 0; i < 65; ++i)
    many += "s" + std::to_string(i) + "\n";
  const struct {
    const char* what;
    std::string text;
    std::string said;
  } cases[] = {
      {"200,000 lines", huge,
       ": it is " + std::to_string(huge.size()) + " bytes, more than the store's file may be (16448 bytes)"},
      {"65 ids", many, " holds more than 64 product ids, the most the store keeps"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("store");
    std::filesystem::create_directories("store");
    std::ofstream("store/purchases.txt", std::ios::binary) << c.text;
    StoreAnswers("purchase success 1");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("1_99")));
    Frames(3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "sprocklet: store: store/purchases.txt" + c.said +
                       "; it is kept as store/purchases.txt.damaged\n");
    EXPECT_EQ(Slurp("store/purchases.txt.damaged"), c.text);
    EXPECT_EQ(Slurp("store/purchases.txt"), "sku.medium\n");
  }
  std::ofstream("store/purchases.txt", std::ios::binary) << "sku.small\nsku.small\nsku.medium\nsku.small\n";
  g_fakeLog.clear();
  ASSERT_TRUE(engine->TryToRestorePurchases());
  Frames(31);
  EXPECT_EQ(g_fakeLog, (Log{"purchase sku.small 0", "purchase sku.medium 0", "restore finished"}));
}

TEST_F(PurchaseTest, AnswersInReverseOrderEachRemoveOnlyTheirOwnRequest) {
  StoreAnswers("purchase success 10");
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  StoreAnswers("purchase cancel 3");
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("1_99")));
  EXPECT_EQ(PendingSkus(), (Log{"sku.small", "sku.medium"}));
  Frames(4);
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.medium 1"});
  EXPECT_EQ(PendingSkus(), Log{"sku.small"});
  Frames(7);
  EXPECT_EQ(g_fakeLog, (Log{"purchase sku.medium 1", "purchase sku.small 0"}));
  EXPECT_TRUE(PendingSkus().empty());
}

struct ErrorCase {
  int errorId;
  int result;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "error id " << c.errorId; }

class PurchaseError : public PurchaseTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PurchaseError, IsReportedWithItsResultCodeForThePendingSku) {
  StoreAnswers(("purchase error 2 " + std::to_string(GetParam().errorId) + " Declined").c_str());
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  testing::internal::CaptureStderr();
  Frames(3);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.small " + std::to_string(GetParam().result)});
  EXPECT_NE(
      err.find("Payment System error: ID: " + std::to_string(GetParam().errorId) + "  Text: Declined\n"),
      std::string::npos)
      << err;
  EXPECT_TRUE(PendingSkus().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PurchaseError,
                         ::testing::Values(ErrorCase{1, 1}, ErrorCase{5, 0}, ErrorCase{3, 2},
                                           ErrorCase{0, 2}));

TEST_F(PurchaseTest, AnswerForARequestNotPendingStillReportsSuccessOnly) {
  StoreAnswers("purchase success 10");
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  // Requests made behind the engine's back are not in its pending list.
  unsigned id = 0;
  StoreAnswers("purchase success 2");
  ASSERT_EQ(paymentservice_purchase_request(nullptr, "sku.other", nullptr, nullptr, nullptr, nullptr,
                                            g_window_group_name, &id),
            BPS_SUCCESS);
  StoreAnswers("purchase cancel 2");
  ASSERT_EQ(paymentservice_purchase_request(nullptr, "sku.lost", nullptr, nullptr, nullptr, nullptr,
                                            g_window_group_name, &id),
            BPS_SUCCESS);
  testing::internal::CaptureStderr();
  Frames(3);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.other 0"});
  EXPECT_EQ(PendingSkus(), Log{"sku.small"});
}

TEST_F(PurchaseTest, ProductWithoutPlatformSkuCannotBeBought) {
  BaseInAppDef* bare = Product("9_99", "");
  engine->AddShopItem(bare);
  EXPECT_FALSE(engine->TryToPurchase(bare));
  Frames(40);
  EXPECT_TRUE(g_fakeLog.empty());
  EXPECT_TRUE(PendingSkus().empty());
}

TEST_F(PurchaseTest, FailedRestoreStillFinishes) {
  StoreAnswers("purchase success 0");
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  Frames(2);
  g_fakeLog.clear();
  StoreAnswers("restore error 2 3");
  ASSERT_TRUE(engine->TryToRestorePurchases());
  testing::internal::CaptureStderr();
  Frames(3);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_fakeLog, Log{"restore finished"});
  EXPECT_NE(err.find("Payment System error: ID: 3  Text: N/A\n"), std::string::npos) << err;
}

// The store's error text is shown as a journal's token is: a megabyte of it is cut to its start and
// its size, so the error stays a line.
TEST_F(PurchaseTest, ALongStoreErrorTextIsCut) {
  const std::string text(1 << 20, 'x');
  StoreAnswers(("purchase error 1 3 " + text).c_str());
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  testing::internal::CaptureStderr();
  Frames(3);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "sprocklet: Payment System error: ID: 3  Text: " + std::string(40, 'x') +
                     "... (1048576 bytes)\n");
}

// A pipe where the store keeps its purchases is read as no purchases, in one line, without waiting
// for a writer; a purchase then is not written over it.
TEST_F(PurchaseTest, APipeInPlaceOfTheStoresFileIsTakenAsNoPurchases) {
  std::filesystem::create_directories("store");
  FifoWatch pipe("store/purchases.txt");
  ASSERT_TRUE(pipe.made());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(engine->TryToRestorePurchases());
  Frames(31);
  StoreAnswers("purchase success 0");
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  Frames(2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(pipe.Stop()) << "the store waited on the pipe";
  EXPECT_EQ(g_fakeLog, (Log{"restore finished", "purchase sku.small 0"}));
  EXPECT_NE(err.find("store: cannot read store/purchases.txt (it is a named pipe, not a regular file); it is "
                     "not written over\n"),
            std::string::npos)
      << err;
  // What could not be read is not written over either.
  EXPECT_EQ(err.find("cannot write"), std::string::npos) << err;
  struct stat st;
  ASSERT_EQ(lstat("store/purchases.txt", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PurchaseTest, PendingRequestKeepsItsSkuWhenTheProductIsGone) {
  StoreAnswers("purchase cancel 2");
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("1_99")));
  engine->m_ShopItems.DeleteAll();
  testing::internal::CaptureStderr();
  Frames(3);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.medium 1"});
}

TEST_F(PurchaseTest, EmulationAnswersAfterFiveSecondsOfStepsWithoutTheStore) {
  engine->m_bEmulate = 1;
  engine->m_nEmulatedResult = 2;
  game.m_nFps = 60;
  ASSERT_TRUE(engine->TryToPurchase(engine->Find_InAppDef_BasedOnId("0_99")));
  for (int i = 0; i < 299; ++i)
    engine->RunProcess();
  EXPECT_TRUE(g_fakeLog.empty());
  engine->RunProcess();
  EXPECT_EQ(g_fakeLog, Log{"purchase sku.small 2"});

  ASSERT_TRUE(engine->TryToRestorePurchases());
  for (int i = 0; i < 300; ++i)
    engine->RunProcess();
  EXPECT_EQ(g_fakeLog, (Log{"purchase sku.small 2", "restore finished"}));
  Frames(40);
  EXPECT_EQ(g_fakeLog.size(), 2u);
  EXPECT_TRUE(PendingSkus().empty());
}

} // namespace
