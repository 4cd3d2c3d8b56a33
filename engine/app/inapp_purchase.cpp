// The in-app purchase engine over the payment service: requests, their pending list, the answers
// as payment events, and the local emulation that answers by itself after a delay.
#include "inapp_purchase.h"

#include "app_globals.h"
#include "game_base.h"
#include "terminal_log.h"

#include <bps/paymentservice.h>
#include <standin/journal.h>

#include <cstdio>
#include <cstring>

the_requests g_requests;

// Each entry owns a heap copy of its SKU, which RemoveAt and RemoveAll free. A null sku is stored
// as an empty string, so a request is still recorded under its id.
bool the_requests::Add(const char* sku, unsigned requestId) {
  char* copy = strdup(sku ? sku : "");
  if (!copy) return false;
  int before = m_Pairs.GetSize();
  m_Pairs.Add({copy, requestId});
  // A list that did not grow means the add failed. The copy is freed so it does not leak, and
  // false tells the caller nothing was recorded.
  if (m_Pairs.GetSize() == before) {
    free(copy);
    return false;
  }
  return true;
}

// The search runs from the end, so when one request id was recorded twice the newest entry is
// found. The result is -1 when the id is absent.
int the_requests::FindLast(unsigned requestId) const {
  for (int i = m_Pairs.GetSize() - 1; i >= 0; --i)
    if (m_Pairs.GetAt(i).requestId == requestId) return i;
  return -1;
}

void the_requests::RemoveAt(int index) {
  // Any out-of-range index is ignored, including the -1 that FindLast returns for an unknown id.
  // This makes RemoveAt(FindLast(id)) harmless when nothing was recorded.
  if (index < 0 || index >= m_Pairs.GetSize()) return;
  free(m_Pairs.GetAt(index).sku);
  m_Pairs.RemoveAt(index);
}

void the_requests::RemoveAll() {
  for (int i = 0; i < m_Pairs.GetSize(); ++i)
    free(m_Pairs.GetAt(i).sku);
  m_Pairs.RemoveAll();
}

CInAppPurchaseEngine::CInAppPurchaseEngine(CGameBase* game) : m_pGame(game) {}

// The OS layer is torn down before the shop items are deleted. AddShopItem took ownership of those
// items.
CInAppPurchaseEngine::~CInAppPurchaseEngine() {
  Destroy_OS_Specific();
  m_ShopItems.DeleteAll();
}

bool CInAppPurchaseEngine::Init() {
  // m_bInitialized is set only after the payment service accepted the event request.
  if (!PostConstruct_OS_Specific()) return false;
  m_bInitialized = 1;
  return true;
}

// Ownership of item passes here in every case: it is either stored or deleted when the list cannot
// grow. The result is true both ways, so the caller cannot tell from it whether item still exists.
bool CInAppPurchaseEngine::AddShopItem(BaseInAppDef* item) {
  int before = m_ShopItems.GetSize();
  m_ShopItems.Add(item);
  if (m_ShopItems.GetSize() == before) delete item; // the list could not grow
  return true;
}

void CInAppPurchaseEngine::ShopListComplete() { ShopListComplete_OS_Specific(); }

bool CInAppPurchaseEngine::TryToPurchase(BaseInAppDef* item) {
  // In emulation the service is not called. The item is remembered for RunProcess to answer later.
  // A second call before that answer replaces the pending item and restarts the wait.
  if (m_bEmulate) {
    m_pPendingPurchase = item;
    m_nWaitFrames = 0;
    return true;
  }
  return TryToPurchase_OS_Specific(item);
}

bool CInAppPurchaseEngine::TryToRestorePurchases() {
  if (m_bEmulate) {
    m_bPendingRestore = 1;
    m_nWaitFrames = 0;
    return true;
  }
  return TryToRestorePurchases_OS_Specific();
}

void CInAppPurchaseEngine::RunProcess() {
  if (!m_bEmulate) {
    RunProcess_OS_Specific();
    return;
  }
  if ((!m_pPendingPurchase && !m_bPendingRestore) || !m_pGame) return;
  // The wait counts RunProcess calls, not time. At 30 fps the answer comes on the 150th call,
  // about five seconds if the method runs once a frame. A pending purchase is answered in
  // preference to a pending restore. Both flags are cleared afterwards, so a restore asked for
  // alongside a purchase gets no answer.
  if (++m_nWaitFrames < 5 * m_pGame->m_nFps) return;
  if (m_pPendingPurchase)
    m_pGame->OnInAppPurchaseResult(m_pPendingPurchase->m_strStoreId3, m_nEmulatedResult);
  else
    m_pGame->OnInAppPurchasesRestoreFinished();
  m_pPendingPurchase = nullptr;
  m_bPendingRestore = 0;
  m_nWaitFrames = 0;
}

BaseInAppDef* CInAppPurchaseEngine::Find_InAppDef_BasedOnId(const char* id) {
  for (int i = 0; i < m_ShopItems.GetSize(); ++i)
    if (m_ShopItems[i]->m_strProductId.IsEqual(id)) return m_ShopItems[i];
  return nullptr;
}

BaseInAppDef* CInAppPurchaseEngine::Find_InAppDef_BasedOnPlatformId(const char* id) {
  for (int i = 0; i < m_ShopItems.GetSize(); ++i)
    if (m_ShopItems[i]->m_strStoreId3.IsEqual(id)) return m_ShopItems[i];
  return nullptr;
}

bool CInAppPurchaseEngine::PostConstruct_OS_Specific() {
  if (paymentservice_request_events(0) != BPS_SUCCESS) {
    LogProblem("paymentservice_request_events failed");
    return false;
  }
  // The connection mode follows m_bEmulate as it stands when Init runs.
  paymentservice_set_connection_mode(m_bEmulate != 0);
  return true;
}

bool CInAppPurchaseEngine::TryToPurchase_OS_Specific(BaseInAppDef* item) {
  // An item without a store id is refused before the service is contacted.
  if (!item || item->m_strStoreId3.IsEmpty()) return false;
  unsigned requestId = 0;
  if (paymentservice_purchase_request(nullptr, item->m_strStoreId3.c_str(), nullptr, nullptr, nullptr,
                                      nullptr, g_window_group_name, &requestId) != BPS_SUCCESS) {
    LogProblem("Error: RequestPurchase failed.");
    return false;
  }
  // The service's request id is stored with the store id. A failed PURCHASE_RESPONSE is then
  // reported against the SKU taken from this list. A failed Add is not checked here.
  g_requests.Add(item->m_strStoreId3.c_str(), requestId);
  return true;
}

bool CInAppPurchaseEngine::TryToRestorePurchases_OS_Specific() {
  unsigned requestId = 0;
  // The request id is not recorded, because handlePaymentEvent does not match the restore answer
  // by id.
  if (paymentservice_get_existing_purchases_request(true, g_window_group_name, &requestId) != BPS_SUCCESS) {
    LogProblem("Error: GetExistingPurchases failed.");
    return false;
  }
  return true;
}

namespace {

// The store's text is shown as a journal's tokens are: a long one cut, so the error stays one line.
void PrintPaymentError(bps_event_t* event) {
  const char* text = paymentservice_event_get_error_text(event);
  LogProblem("Payment System error: ID: %d  Text: %s", paymentservice_event_get_error_id(event),
             text ? standin::ShownInALine(text).c_str() : "N/A");
}

} // namespace

// Events are dropped when there is no game to tell or no event to read.
void handlePaymentEvent(bps_event_t* event) {
  if (!g_pGame || !event) return;
  int response = paymentservice_event_get_response_code(event);
  switch (bps_event_get_code(event)) {
  case GET_EXISTING_PURCHASES_RESPONSE:
    if (response == SUCCESS_RESPONSE) {
      int count = paymentservice_event_get_number_purchases(event);
      for (int i = 0; i < count; ++i) {
        int state = paymentservice_event_get_item_state(event, i);
        // Only items in states 0, 1 and 4 are reported, each with result 0. Items in any other
        // state are skipped.
        if (state == 0 || state == 1 || state == 4)
          g_pGame->OnInAppPurchaseResult(CommonString(paymentservice_event_get_digital_good_sku(event, i)),
                                         0);
      }
    } else {
      PrintPaymentError(event);
    }
    // Restore-finished is reported on success and on failure alike, after any per-item results.
    g_pGame->OnInAppPurchasesRestoreFinished();
    break;
  case PURCHASE_RESPONSE: {
    unsigned requestId = paymentservice_event_get_request_id(event);
    if (response == SUCCESS_RESPONSE) {
      // On success the SKU is read from the event's first item, and the pending entry for this
      // request id is dropped.
      g_pGame->OnInAppPurchaseResult(CommonString(paymentservice_event_get_digital_good_sku(event, 0)), 0);
      g_requests.RemoveAt(g_requests.FindLast(requestId));
      break;
    }
    PrintPaymentError(event);
    // On failure the SKU comes from the pending list. A request id that was never recorded
    // produces no result.
    int index = g_requests.FindLast(requestId);
    if (index < 0) break;
    const char* sku = g_requests.GetAt(index).sku;
    if (sku && *sku) {
      int errorId = paymentservice_event_get_error_id(event);
      // Error id 1 becomes result 1, error id 5 becomes result 0 (reported like a success), and
      // every other id becomes 2. The entry is removed even when its SKU is empty and nothing was
      // reported.
      g_pGame->OnInAppPurchaseResult(CommonString(sku), errorId == 1 ? 1 : errorId == 5 ? 0 : 2);
    }
    g_requests.RemoveAt(index);
    break;
  }
  default:
    break;
  }
}
