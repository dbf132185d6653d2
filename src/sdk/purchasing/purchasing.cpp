/*
 * Maps each failure reason to a text spelled like its enumerator. The results are string literals,
 * so callers may keep the pointer and never free it. Neither switch has a default, which lets a
 * compiler that checks enum switches point out an enumerator added without a name.
 */
#include "sdk/purchasing/purchasing.h"

namespace sdk::purchasing {

const char* ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        // Leaves the switch for the shared return below, which also catches a value outside the
        // enumerators.
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

const char* ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached just by a value cast from outside the enum, since each enumerator returns above.
    return "Unknown";
}

}  // namespace sdk::purchasing
