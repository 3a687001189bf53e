/*
 * Begins a group on the current store and ends it on that same store, even if Prefs::Use swaps
 * stores meanwhile.
 */
#include "platform/prefs/PrefsTransaction.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"

namespace engine {

PrefsTransaction::PrefsTransaction() : store_(Prefs::Current()) { store_.BeginGroup(); }

PrefsTransaction::~PrefsTransaction() { store_.EndGroup(); }

}  // namespace engine
