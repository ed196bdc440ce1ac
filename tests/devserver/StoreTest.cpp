// The stand-in's store with payments on, straight through Service::Handle: offers charge their
// price and keep their daily limit, unknown offers are refused, pulls take tickets when the pull
// size is held and garnets (free first) otherwise, and a repeated maid comes back as her own
// cores, one record a repeat, the last with the total.
#include <gtest/gtest.h>

#include "devserver/Service.h"

namespace devserver {
namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options options;
    options.clock = [] { return int64_t{1740830400000}; };  // 2025-03-01 12:00 UTC
    options.maidPool = {"MAID_ROVEZOD"};
    options.chipPool = {"CHIP_FOOL"};
    Vestrel::Common::Logics::Battle::InspectorTables tables;
    tables.units["MAID_ROVEZOD"].BirthGrade = 5;
    options.checkerTables =
        std::make_shared<const Vestrel::Common::Logics::Battle::InspectorTables>(tables);
    options.offers = {{"CHEAP", {"silver", "MATERIAL_ELEMENTARYBATTLEREPORT", 5, 100, 2}},
                      {"PAID", {"paidGarnet", "MATERIAL_GACHATICKET_MAID", 1, 300, 1}},
                      {"CHIPS", {"silver", "CHIP_FOOL", 1, 50, 3}},
                      {"SKIN_ROVEZOD_SUMMER", {"skin", "SKIN_ROVEZOD_SUMMER", 1, 1200, 0}}};
    service = std::make_unique<Service>(options);
    ASSERT_TRUE(service->Open());
    json auth =
        Call("POST", "/api/User/Auth",
             {{"grantType", "PLATFORM_AUTH_CODE"}, {"platformUserId", "buyer"}, {"guest", true}});
    token = auth.value("accessToken", "");
    ASSERT_FALSE(token.empty());
  }

  json Call(const std::string& method, const std::string& path, const json& body = json::object(),
            int expected = 200) {
    HttpCall call;
    call.method = method;
    call.path = path;
    call.body = body.dump();
    if (!token.empty()) call.authorization = "Bearer " + token;
    Reply reply = service->Handle(call);
    EXPECT_EQ(reply.status, expected) << method << " " << path << ": " << reply.body;
    return json::parse(reply.body, nullptr, false);
  }
  void Fund(int64_t silver, int64_t free, int64_t paid) {
    ASSERT_TRUE(service->database()
                    .Exec("UPDATE users SET silver = ?, free_garnet = ?, paid_garnet = ?", silver,
                          free, paid)
                    .ok());
  }
  json User() { return Call("GET", "/api/Game/Start")["user"]; }
  void Hold(const std::string& type, int64_t count) {
    ASSERT_TRUE(service->database()
                    .Exec("INSERT INTO items (user_id, type, count) SELECT id, ?, ? FROM users",
                          type, count)
                    .ok());
  }

  std::unique_ptr<Service> service;
  std::string token;
};

TEST_F(StoreTest, OffersChargeTheirPriceAndStopAtTheDailyLimit) {
  Fund(250, 0, 300);
  json first = Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "CHEAP"}});
  EXPECT_EQ(first["type"], "MATERIAL_ELEMENTARYBATTLEREPORT");
  EXPECT_EQ(first["count"], 10) << "the five every new account starts with and five bought";
  json second = Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "CHEAP"}});
  EXPECT_EQ(second["count"], 15) << "the new total";
  Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "CHEAP"}}, 400);  // limit
  EXPECT_EQ(User()["silver"], 50);
  Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "CHIPS"}});  // exactly covered
  EXPECT_EQ(User()["silver"], 0);
  Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "CHIPS"}}, 400);  // no silver
  Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "PAID"}}, 400);   // other shop
  Call("POST", "/api/Store/PurchaseSilverItem", {{"purchaseType", "UNKNOWN"}}, 400);
  json ticket = Call("POST", "/api/Store/PurchasePaidGarnetItem", {{"purchaseType", "PAID"}});
  EXPECT_EQ(ticket["type"], "MATERIAL_GACHATICKET_MAID");
  EXPECT_EQ(User()["paidGarnet"], 0);
  json start = Call("GET", "/api/Game/Start");
  EXPECT_EQ(start["todaySilverItemPurchaseRecords"].size(), 2u);
  EXPECT_EQ(start["chips"].size(), 1u) << "the chip offer grants a chip, not an item stack";
}

// A skin costs its offer's price in paid garnets (free ones never count); a skin without an offer,
// or one of the shops' offers named as a skin, is refused.
TEST_F(StoreTest, SkinsArePaidWithPaidGarnetsAtTheirOffersPrice) {
  Fund(0, 5000, 1199);
  Call("PUT", "/api/Maid/BuySkin", {{"type", "SKIN_ROVEZOD_SUMMER"}}, 400);  // short by one
  Fund(0, 5000, 1300);
  json skin = Call("PUT", "/api/Maid/BuySkin", {{"type", "SKIN_ROVEZOD_SUMMER"}});
  EXPECT_EQ(skin["type"], "SKIN_ROVEZOD_SUMMER");
  EXPECT_EQ(User()["paidGarnet"], 100);
  EXPECT_EQ(User()["freeGarnet"], 5000);
  Call("PUT", "/api/Maid/BuySkin", {{"type", "SKIN_ROVEZOD_SUMMER"}}, 400);  // owned
  Call("PUT", "/api/Maid/BuySkin", {{"type", "SKIN_NOBODY"}}, 400);
  Call("PUT", "/api/Maid/BuySkin", {{"type", "PAID"}}, 400);
  EXPECT_EQ(User()["paidGarnet"], 100);
}

TEST_F(StoreTest, PullsTakeTicketsForTheWholePullElseGarnetsAndRepeatsBecomeTheirOwnCores) {
  Fund(0, 0, 0);
  Call("POST", "/api/Store/GachaMaid", json::object(), 400);  // nothing to pay with
  Fund(0, 100, 1600);
  Hold("MATERIAL_GACHATICKET_MAID", 9);
  // Nine tickets do not cover a ten-pull: 1600 garnets, the free ones first.
  json ten = Call("POST", "/api/Store/GachaMaid10");
  EXPECT_EQ(User()["freeGarnet"], 0);
  EXPECT_EQ(User()["paidGarnet"], 100);
  ASSERT_EQ(ten["maids"].size(), 1u) << "the first is new";
  ASSERT_EQ(ten["items"].size(), 9u) << "one record a repeat";
  int64_t last = 0;
  for (const json& item : ten["items"]) {
    EXPECT_EQ(item["type"], "MAIDCORE_ROVEZOD");
    EXPECT_GT(item["count"].get<int64_t>(), last);
    last = item["count"];
  }
  EXPECT_EQ(last, 9 * 5) << "five cores a repeat of a five-star maid";
  // A single pull with a ticket held takes the ticket.
  Call("POST", "/api/Store/GachaMaid");
  EXPECT_EQ(User()["paidGarnet"], 100);
  json start = Call("GET", "/api/Game/Start");
  for (const json& item : start["items"])
    if (item["type"] == "MATERIAL_GACHATICKET_MAID") EXPECT_EQ(item["count"], 8);
  // Chips: 90 garnets a pull.
  Call("POST", "/api/Store/GachaChip");
  EXPECT_EQ(User()["paidGarnet"], 10);
  Call("POST", "/api/Store/GachaChip", json::object(), 400);
}

TEST_F(StoreTest, TheProbabilityPicturesAreOpenToAnyone) {
  token.clear();
  for (const char* name : {"maid.png", "chip.png"}) {
    HttpCall call{"GET", std::string(PROBABILITY_PREFIX) + name, {}, "", ""};
    Reply reply = service->Handle(call);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "image/png");
    EXPECT_EQ(reply.body.substr(1, 3), "PNG");
  }
  HttpCall other{"GET", std::string(PROBABILITY_PREFIX) + "../Schema.cpp", {}, "", ""};
  EXPECT_EQ(service->Handle(other).status, 404);
}

}  // namespace
}  // namespace devserver
