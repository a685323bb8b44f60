// Mail: texts and icons by item, the inbox, accepting gifts of each kind, answering requests,
// dropping what can no longer apply, and the friends' send times in their store.
#include <gtest/gtest.h>

#include "../RecordFixture.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/RequestMessage.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

class MessagesManagerTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    a = std::make_shared<Friend>("a");
    b = std::make_shared<Friend>(2);
    user().addFriend(a);
    user().addFriend(b);
    user().setFullSyncDone(true);
    mail().addEventListener(
        MessagesManager::EVENT_MESSAGE_REMOVED, tarnquill::ListenerId{this, "removed"},
        [this](const tarnquill::EventArgs& args) { removed.push_back(args.get<std::shared_ptr<MailMessage>>()); });
  }
  MessagesManager& mail() { return MessagesManager::instance(); }
  std::shared_ptr<MailMessage> gift(int item, const std::shared_ptr<Friend>& from) {
    auto m = std::make_shared<MailMessage>(MessageTypes::GIFT, item, from, nextId++);
    mail().addMessage(m);
    return m;
  }
  std::shared_ptr<RequestMessage> request(int item, const std::shared_ptr<Friend>& from) {
    auto m = std::make_shared<RequestMessage>(item, from, nextId++);
    mail().addMessage(m);
    return m;
  }
  // The server processes every message of the oldest pending accept command.
  void processAll() {
    ASSERT_FALSE(sync.accepted.empty());
    auto command = std::move(sync.accepted.front());
    sync.accepted.erase(sync.accepted.begin());
    command.onProcessed(command.messages);
  }

  std::shared_ptr<Friend> a;
  std::shared_ptr<Friend> b;
  std::vector<std::shared_ptr<MailMessage>> removed;
  int nextId = 500;
};

TEST_F(MessagesManagerTest, TextsAndIconsByItem) {
  DataHooks::current().getString = [](std::string_view id) -> std::optional<std::string> {
    return "<" + std::string(id) + ">";
  };
  const int balls = MessageItemTypes::encodeBoosterLevelId(100, 1, 2);
  const int time = MessageItemTypes::encodeBoosterLevelId(101, 2, 7);  // 40447
  struct Row {
    int type;
    int item;
    const char* text;
    std::optional<std::string> icon;
    std::optional<std::string> askIcon;
  };
  const Row rows[] = {
      {1, 1, "<lifeGiftText>", "giftHeart", "askHeart"},
      {1, 23, "<keyGiftText>", "giftKey", "giftKey"},
      {1, balls, "<ballsGiftText>", "giftMoves", "askMoves"},
      {1, time, "<timeGiftText>", "giftTime", "askTime"},
      {1, 51, "Unknown Gift Message", std::nullopt, std::nullopt},
      {1, MessageItemTypes::encodeBoosterLevelId(102, 0, 0), "Unknown Gift Message", std::nullopt, std::nullopt},
      {101, 1, "<lifeRequestText>", "giftHeart", "askHeart"},
      {101, 20, "<keyRequestText>", "giftKey", "giftKey"},
      {101, balls, "<ballsRequestText>", "giftMoves", "askMoves"},
      {101, time, "<timeRequestText>", "giftTime", "askTime"},
      {101, 7, "Unknown Gift Message", std::nullopt, std::nullopt},
      {110, 1, "<inviteRequestText>", "giftHeart", "askHeart"},
      {110, 999, "<inviteRequestText>", std::nullopt, std::nullopt},
      {5, 1, "Unknown Message", "giftHeart", "askHeart"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.type << "/" << r.item);
    EXPECT_EQ(MailMessage::getMessageItemTypeText(r.type, r.item), r.text);
    EXPECT_EQ(MailMessage(r.type, r.item, a).getMessageText(), r.text);
    EXPECT_EQ(MailMessage::itemTypeIconClass(r.item), r.icon);
    EXPECT_EQ(MailMessage::itemTypeAskIconClass(r.item), r.askIcon);
  }
  MailMessage invite(MessageTypes::INVITE_FRIEND, 1, a);
  EXPECT_TRUE(invite.isInvite());
  EXPECT_EQ(invite.itemType(), 1);
  EXPECT_EQ(MailMessage(1, 40447, a).itemType(), 100);
}

TEST_F(MessagesManagerTest, TheInboxHoldsEachMessageOnceUntilItIsSentOrProcessed) {
  auto g = gift(1, a);
  mail().addMessage(g);
  auto r = request(1, b);
  auto refused = gift(21, b);
  ASSERT_EQ(mail().messages().size(), 3u);
  // Processed and sent use the same event text; both take the message out.
  g->onMessageProcessed();
  EXPECT_EQ(g->sendStatus(), "STATE_PROCESSED");
  r->onMessageSent();
  EXPECT_EQ(r->sendStatus(), "STATE_SENT");
  refused->onMessageSendError();
  EXPECT_EQ(refused->sendStatus(), "STATE_SENT_ERROR");
  EXPECT_EQ(mail().messages(), MessagesManager::Messages{refused});
  EXPECT_EQ(removed, (MessagesManager::Messages{g, r}));
  // Removing a message that is not there reports nothing; clear reports nothing either.
  mail().removeMessage(g);
  mail().clear();
  EXPECT_EQ(removed.size(), 2u);
  EXPECT_TRUE(mail().messages().empty());
  // A message that left the inbox no longer reaches it.
  g->onMessageSent();
  EXPECT_EQ(removed.size(), 2u);
}

TEST_F(MessagesManagerTest, AcceptingAppliesEachGiftKindThenSavesAndSyncs) {
  const int balls = MessageItemTypes::encodeBoosterLevelId(100, 1, 2);
  user().setLives(3);
  auto life = gift(MessageItemTypes::LIFE_ITEM, a);
  auto key = gift(MessageItemTypes::encodeKeyId(1), a);
  auto keyAgain = gift(MessageItemTypes::encodeKeyId(1), a);
  auto booster = gift(balls, b);
  auto answered = request(MessageItemTypes::LIFE_ITEM, b);
  answered->giftMessage()->onMessageSent();
  mail().acceptMessages({life, key, keyAgain, booster, answered});
  ASSERT_EQ(sync.calls, std::vector<std::string>{"accept 5"});
  EXPECT_TRUE(logs.entries.empty());
  EXPECT_EQ(mail().messages().size(), 5u);
  forgetSave();

  processAll();
  EXPECT_EQ(user().storedLives(), 4);
  EXPECT_EQ(user().experimentProgress()[1]->tickets(), std::vector<std::string>{"a"});
  EXPECT_EQ(user().getLevelProgress(1, 2)->getLevelBooster(100)->amount, 1);
  EXPECT_EQ(logs.entries, (std::vector<std::string>{"lives lifeGifted 1", "boosters boosterGifted 40022 1"}));
  EXPECT_TRUE(mail().messages().empty());
  EXPECT_EQ(removed.size(), 5u);
  for (const auto& m : removed) EXPECT_EQ(m->sendStatus(), "STATE_PROCESSED");
  EXPECT_TRUE(saved());
  EXPECT_EQ(sync.calls.back(), "partial");

  // A life that meets full lives adds nothing and logs nothing.
  logs.entries.clear();
  user().setLives(5);
  mail().acceptMessages({gift(MessageItemTypes::LIFE_ITEM, a)});
  processAll();
  EXPECT_EQ(user().storedLives(), 5);
  EXPECT_TRUE(logs.entries.empty());

  // A failed command processed none: nothing changes and nothing is saved.
  auto pending = gift(MessageItemTypes::LIFE_ITEM, a);
  mail().acceptMessages({pending});
  forgetSave();
  ASSERT_EQ(sync.accepted.size(), 1u);
  sync.accepted[0].onProcessed({});
  EXPECT_EQ(mail().messages(), MessagesManager::Messages{pending});
  EXPECT_EQ(pending->sendStatus(), "STATE_NONE");
  EXPECT_FALSE(saved());
}

TEST_F(MessagesManagerTest, AServerIdIsListedOnceAndAProcessedMessageIsNotAppliedAgain) {
  auto first = std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, a, 77);
  EXPECT_TRUE(mail().addMessage(first));
  EXPECT_FALSE(mail().addMessage(first));
  // The same mail fetched again is a new object with the same id.
  EXPECT_FALSE(
      mail().addMessage(std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, a, 77)));
  // Messages the server has not numbered yet are told apart by object only.
  EXPECT_TRUE(mail().addMessage(std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, a)));
  EXPECT_TRUE(mail().addMessage(std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, a)));
  EXPECT_EQ(mail().messages().size(), 3u);

  user().setLives(1);
  mail().onMessagesAccepted({first, first});
  EXPECT_EQ(user().storedLives(), 2);
  forgetSave();
  mail().onMessagesAccepted({first});
  EXPECT_EQ(user().storedLives(), 2);
  EXPECT_EQ(logs.entries, std::vector<std::string>{"lives lifeGifted 1"});
  EXPECT_FALSE(saved());
}

TEST_F(MessagesManagerTest, RequestsAreAnsweredFirstAndAcceptedOnceTheirGiftWentOut) {
  auto sent = request(MessageItemTypes::LIFE_ITEM, a);
  auto refused = request(MessageItemTypes::encodeKeyId(1), b);
  auto silent = request(MessageItemTypes::LIFE_ITEM, b);
  auto plainGift = gift(MessageItemTypes::LIFE_ITEM, b);
  user().setLives(2);
  mail().acceptMessages({sent, refused, silent, plainGift});
  // The gift goes to the accept command; the three answers go out without send times.
  ASSERT_EQ(sync.calls, (std::vector<std::string>{"accept 1", "send 3 nosave"}));
  ASSERT_EQ(sync.sent.size(), 1u);
  EXPECT_EQ(sync.sent[0].messages,
            (MessagesManager::Messages{sent->giftMessage(), refused->giftMessage(), silent->giftMessage()}));
  EXPECT_EQ(sent->giftMessage()->getFriend(), a);
  EXPECT_EQ(sent->giftMessage()->messageType(), MessageTypes::GIFT);
  EXPECT_EQ(sent->giftMessage()->itemId(), MessageItemTypes::LIFE_ITEM);
  EXPECT_EQ(sent->giftMessage()->id(), -1);
  ASSERT_TRUE(mail().processingRequests());
  EXPECT_EQ(mail().processingRequests()->size(), 3u);
  // Asked again while on their way: not answered twice.
  mail().acceptMessages({sent});
  EXPECT_EQ(sync.sent.size(), 1u);

  // The reply: one answer taken, one refused, one without a reply.
  sent->giftMessage()->onMessageSent();
  refused->giftMessage()->onMessageSendError();
  sync.sent[0].callback();
  EXPECT_EQ(sync.calls.back(), "accept 1");
  EXPECT_EQ(sync.accepted.back().messages, MessagesManager::Messages{sent});
  EXPECT_EQ(*mail().processingRequests(), MessagesManager::Requests{silent});
  // Answering a request does not hold back a later gift of the same item.
  EXPECT_TRUE(a->canSendRequest(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM));

  sync.accepted.erase(sync.accepted.begin());  // the plain gift's command
  processAll();
  EXPECT_EQ(sent->sendStatus(), "STATE_PROCESSED");
  EXPECT_EQ(user().storedLives(), 2);  // a processed request changes nothing
  // The refused one stays in the inbox to be tried again; the silent one waits.
  EXPECT_EQ(mail().messages(), (MessagesManager::Messages{refused, silent, plainGift}));

  // The next callback settles the silent one; with nothing left, there is no list.
  mail().answerRequests({refused});
  silent->giftMessage()->onMessageSent();
  refused->giftMessage()->onMessageSent();
  sync.sent.back().callback();
  EXPECT_FALSE(mail().processingRequests());
  EXPECT_EQ(sync.accepted.back().messages, (MessagesManager::Messages{silent, refused}));
  mail().answerRequests({});
  EXPECT_FALSE(mail().processingRequests());
}

TEST_F(MessagesManagerTest, KeyGiftsThatCanNoLongerApplyAreDroppedQuietly) {
  user().addTicketToExperiment(1, json("a"));
  auto counted = gift(MessageItemTypes::encodeKeyId(1), a);  // this friend's ticket is counted
  auto open = gift(MessageItemTypes::encodeKeyId(0), b);     // the experiment is open
  auto useful = gift(MessageItemTypes::encodeKeyId(1), b);
  auto life = gift(MessageItemTypes::LIFE_ITEM, b);  // full lives, but kept
  EXPECT_TRUE(mail().hasSelectableMessages());
  mail().removeInapplicableMessages();
  EXPECT_EQ(mail().messages(), (MessagesManager::Messages{useful, life}));
  EXPECT_TRUE(removed.empty());
  mail().removeMessage(useful);
  EXPECT_FALSE(mail().hasSelectableMessages());
  // A dropped message no longer reaches the inbox.
  counted->onMessageProcessed();
  EXPECT_EQ(removed.size(), 1u);
}

TEST_F(MessagesManagerTest, ASentGiftCountsForTrophiesAndRecordsItsTime) {
  auto m = std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, a);
  m->onMessageSent(kStart);
  EXPECT_EQ(trophies.giftsSent, std::vector<int>{1});
  EXPECT_FALSE(a->canSendRequest(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM));
  auto untimed = std::make_shared<MailMessage>(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, b);
  untimed->onMessageSent();
  EXPECT_TRUE(b->canSendRequest(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM));
  // sendGifts records times unless told otherwise.
  mail().sendGifts({m});
  EXPECT_EQ(sync.calls.back(), "send 1 save");
}

TEST_F(MessagesManagerTest, SendTimesAreStoredPerFriendOnlyWhileConnected) {
  a->updateSentMessageTime(MessageTypes::GIFT, 1, 1111);
  b->updateSentMessageTime(MessageTypes::REQUEST, 21, 2222);
  mail().save();
  EXPECT_FALSE(platform::LocalStore::getLocal("userMessages")->has("messages"));

  social.connected = true;
  mail().save();
  // On disk at once.
  const json onDisk = json::parse(pelloria::test::TempDir::read(dir / "userMessages.json"));
  ASSERT_EQ(onDisk["messages"].size(), 2u);
  EXPECT_EQ(onDisk["messages"][0]["userId"], "a");
  EXPECT_EQ(onDisk["messages"][1]["userId"], 2);
  EXPECT_EQ(onDisk["messages"][1]["messages"]["requests"], json::parse(R"([{"it": 21, "t": 2222}])"));

  // A new run: the friends arrive, then their times are loaded; strangers are skipped.
  auto store = platform::LocalStore::getLocal("userMessages");
  json list = store->get("messages");
  list.push_back({{"userId", "stranger"}, {"messages", {{"gifts", json::parse(R"([{"it": 1, "t": 5}])")}}}});
  store->set("messages", list);
  user().clearFriends();
  auto a2 = std::make_shared<Friend>("a");
  auto b2 = std::make_shared<Friend>("2");
  user().addFriend(a2);
  user().addFriend(b2);
  countEvents();
  social.connected = false;
  user().onFriendsReceived();
  EXPECT_TRUE(a2->giftsSentTime().empty());
  social.connected = true;
  user().onFriendsReceived();
  EXPECT_EQ(events[User::EVENT_FRIENDS_RECEIVED], 2);
  EXPECT_EQ(a2->giftsSentTime(), (std::map<int, int64_t>{{1, 1111}}));
  EXPECT_EQ(b2->requestsSentTime(), (std::map<int, int64_t>{{21, 2222}}));
}

}  // namespace
