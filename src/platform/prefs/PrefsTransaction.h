#pragma once

namespace engine {

class PreferenceStore;

// Makes the preference sets of one logical change (a purchase: money, level and supply) one
// commit: while it lives, sets on the current store are held, and they are committed together
// when the outermost scope ends, so a crash leaves all of them or none. Reads inside see the
// held values. Open it on the frame thread, around code that runs to its end within the call.
//
//   {
//     engine::PrefsTransaction purchase;
//     Prefs::SetFloat("money_new", money - cost);
//     Prefs::SetInt("Ball", level + 1);
//   }  // both committed here
class PrefsTransaction {
 public:
  PrefsTransaction();
  ~PrefsTransaction();
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

 private:
  // The store current when the scope opened: the one its group belongs to.
  PreferenceStore& store_;
};

}  // namespace engine
