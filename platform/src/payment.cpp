// The payment service stand-in: a simulated store. Each request is answered after the delay the
// journal set (30 frames by default); bought SKUs are remembered in the runtime root so that a
// later restore finds them.
#include "internal.h"

#include <bps/paymentservice.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

using namespace standin;
using namespace standin::detail;

namespace {

const char* kStoreDir = "store";
const char* kStoreFile = "store/purchases.txt";

bool ValidSku(const std::string& sku) {
  if (sku.empty() || sku.size() > 256) return false;
  for (unsigned char c : sku)
    if (c <= ' ' || c >= 127) return false;
  return true;
}

// The store keeps what the game sells: three products, with room to spare. A file past this is no
// file the store wrote; reading and sorting it would hold the game while a purchase is answered.
const size_t kMostIds = 64;
const size_t kMostBytes = kMostIds * 257; // an id of at most 256 bytes and its line end, each

// The remembered ids in the file's order, and as a set, so that each is kept once however many lines
// name it.
struct Purchases {
  std::vector<std::string> inOrder;
  std::unordered_set<std::string> ids;
  bool Add(const std::string& sku) {
    if (!ids.insert(sku).second) return false;
    inOrder.push_back(sku);
    return true;
  }
};

bool WritePurchases(const Purchases& skus) {
  std::string text;
  for (const std::string& s : skus.inOrder)
    text += s + "\n";
  mkdir(kStoreDir, 0755);
  std::string error;
  if (WriteFileAtomically(kStoreFile, text, &error)) return true;
  Say(stderr, "store: " + error);
  return false;
}

// Moves a file that will not be used aside and says so in one line, or says that it stays as it is
// and is not written over (*writable false).
void KeepAside(const std::string& why, const std::string& after, bool* writable) {
  std::string kept = KeepFileAside(kStoreFile);
  if (kept.empty()) {
    Say(stderr, std::string("store: ") + kStoreFile + why + " and cannot be moved aside (" + strerror(errno) +
                    "); it is not written over");
    if (writable) *writable = false;
    return;
  }
  Say(stderr, std::string("store: ") + kStoreFile + why + "; it is kept as " + kept + after);
}

// The remembered SKUs. A damaged file (a line that is no SKU) keeps its good lines: the file is
// kept aside as it was, as the game keeps a refused progress file, and its good lines are written
// back in its place, so that no later purchase is remembered without them. One past what the store
// keeps is not read at all, and is kept aside whole. One that cannot be moved aside, or cannot be
// read, is not written over (*writable false).
Purchases LoadPurchases(bool* writable = nullptr) {
  if (writable) *writable = true;
  Purchases skus;
  // Only a regular file: a pipe in its place would hold the game until something writes to it.
  std::string text, why;
  int read = ReadRegularFile(kStoreFile, &text, &why, kMostBytes);
  if (read == -2) {
    KeepAside(": " + why + ", more than the store's file may be (" + std::to_string(kMostBytes) + " bytes)",
              "", writable);
    return skus;
  }
  if (read != 1) {
    static std::string said;
    why = std::string("cannot read ") + kStoreFile + " (" + why + "); it is not written over";
    if (read < 0 && why != said) Say(stderr, "store: " + why);
    if (read < 0) said = why;
    if (writable && read < 0) *writable = false;
    return skus;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0, damaged = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    if (!ValidSku(line)) {
      if (!damaged) damaged = number;
      continue;
    }
    skus.Add(line);
    if (skus.inOrder.size() > kMostIds) break;
  }
  if (skus.inOrder.size() > kMostIds) {
    skus = Purchases();
    KeepAside(" holds more than " + std::to_string(kMostIds) + " product ids, the most the store keeps", "",
              writable);
    return skus;
  }
  if (!damaged) return skus;
  bool aside = true;
  KeepAside(" is damaged (line " + std::to_string(damaged) + " is no product id)",
            " and its " + std::to_string(skus.inOrder.size()) +
                (skus.inOrder.size() == 1 ? " good line stays" : " good lines stay"),
            &aside);
  if (aside)
    WritePurchases(skus);
  else if (writable)
    *writable = false;
  return skus;
}

void RememberPurchase(const std::string& sku) {
  bool writable = true;
  Purchases skus = LoadPurchases(&writable);
  if (!writable || skus.ids.count(sku)) return;
  if (skus.inOrder.size() >= kMostIds) {
    Say(stderr, std::string("store: ") + kStoreFile + " holds " + std::to_string(kMostIds) +
                    " product ids, the most it keeps; " + sku + " is not remembered");
    return;
  }
  skus.Add(sku);
  WritePurchases(skus);
}

void ApplyFailure(const StoreRule& rule, bps_event_t* e) {
  e->response = FAILURE_RESPONSE;
  if (rule.outcome == JournalEvent::Outcome::Cancel) {
    e->errorId = PAYMENTSERVICE_ERROR_USER_CANCELLED;
    e->errorText = "User cancelled the purchase";
    e->hasErrorText = true;
  } else {
    e->errorId = rule.errorId;
    e->errorText = rule.errorText;
    e->hasErrorText = !rule.errorText.empty();
  }
}

unsigned Schedule(const StoreRule& rule, bps_event_t event, const std::string& boughtSku) {
  State& s = S();
  PendingAnswer a;
  // A journal's delay may be any count up to INT_MAX: the sum stops there (an answer that never
  // comes in any run) instead of wrapping to a frame already past, which would answer at once.
  a.dueFrame = rule.delayFrames > INT_MAX - s.frame ? INT_MAX : s.frame + rule.delayFrames;
  a.event = std::move(event);
  a.event.requestId = s.nextRequestId++;
  a.boughtSku = boughtSku;
  unsigned id = a.event.requestId;
  s.answers.push_back(std::move(a));
  return id;
}

} // namespace

namespace standin {
namespace detail {

void StoreApplyRule(const JournalEvent& event) {
  StoreRule& rule = event.kind == JournalEvent::Kind::StorePurchase ? S().purchaseRule : S().restoreRule;
  rule.outcome = event.outcome;
  rule.delayFrames = event.delayFrames;
  rule.errorId = event.errorId;
  rule.errorText = event.errorText;
}

void StoreDeliverDue() {
  State& s = S();
  // Answers stay in request order among those due at the same frame.
  for (size_t i = 0; i < s.answers.size();) {
    if (s.answers[i].dueFrame > s.frame) {
      ++i;
      continue;
    }
    PendingAnswer a = std::move(s.answers[i]);
    s.answers.erase(s.answers.begin() + (long)i);
    if (!a.boughtSku.empty()) RememberPurchase(a.boughtSku);
    if (a.event.code == GET_EXISTING_PURCHASES_RESPONSE && a.event.response == SUCCESS_RESPONSE)
      for (const std::string& sku : LoadPurchases().inOrder)
        a.event.items.emplace_back(sku, PAYMENTSERVICE_ITEM_OWNED);
    if (s.paymentEvents) Queue(std::move(a.event));
  }
}

} // namespace detail
} // namespace standin

extern "C" {

int paymentservice_get_domain(void) { return kPaymentDomain; }

int paymentservice_request_events(int /*flags*/) {
  S().paymentEvents = true;
  return BPS_SUCCESS;
}

int paymentservice_set_connection_mode(bool local) {
  S().localConnection = local;
  return BPS_SUCCESS;
}

int paymentservice_purchase_request(const char* digital_good_id, const char* digital_good_sku,
                                    const char* /*digital_good_name*/, const char* /*metadata*/,
                                    const char* /*purchase_app_name*/, const char* /*purchase_app_icon*/,
                                    const char* group_id, unsigned* request_id) {
  if (!request_id || !group_id || !*group_id) return BPS_FAILURE;
  std::string sku = digital_good_sku ? digital_good_sku : "";
  if (sku.empty() && digital_good_id) sku = digital_good_id;
  if (!ValidSku(sku)) return BPS_FAILURE;
  const StoreRule& rule = S().purchaseRule;
  bps_event_t e = MakeEvent(kPaymentDomain, PURCHASE_RESPONSE);
  std::string bought;
  if (rule.outcome == JournalEvent::Outcome::Success) {
    e.response = SUCCESS_RESPONSE;
    e.items.emplace_back(sku, PAYMENTSERVICE_ITEM_OWNED);
    bought = sku;
  } else {
    ApplyFailure(rule, &e);
  }
  *request_id = Schedule(rule, std::move(e), bought);
  return BPS_SUCCESS;
}

int paymentservice_get_existing_purchases_request(bool /*allow_refresh*/, const char* group_id,
                                                  unsigned* request_id) {
  if (!request_id || !group_id || !*group_id) return BPS_FAILURE;
  const StoreRule& rule = S().restoreRule;
  bps_event_t e = MakeEvent(kPaymentDomain, GET_EXISTING_PURCHASES_RESPONSE);
  if (rule.outcome == JournalEvent::Outcome::Success)
    e.response = SUCCESS_RESPONSE; // the items are read when the answer is delivered
  else
    ApplyFailure(rule, &e);
  *request_id = Schedule(rule, std::move(e), "");
  return BPS_SUCCESS;
}

int paymentservice_event_get_response_code(bps_event_t* event) {
  return event && event->domain == kPaymentDomain ? event->response : FAILURE_RESPONSE;
}

unsigned paymentservice_event_get_request_id(bps_event_t* event) { return event ? event->requestId : 0; }

int paymentservice_event_get_number_purchases(bps_event_t* event) {
  return event ? (int)event->items.size() : 0;
}

const char* paymentservice_event_get_digital_good_sku(bps_event_t* event, int index) {
  if (!event || index < 0 || index >= (int)event->items.size()) return nullptr;
  return event->items[(size_t)index].first.c_str();
}

int paymentservice_event_get_item_state(bps_event_t* event, int index) {
  if (!event || index < 0 || index >= (int)event->items.size()) return -1;
  return event->items[(size_t)index].second;
}

int paymentservice_event_get_error_id(bps_event_t* event) { return event ? event->errorId : 0; }

const char* paymentservice_event_get_error_text(bps_event_t* event) {
  return event && event->hasErrorText ? event->errorText.c_str() : nullptr;
}

} // extern "C"
