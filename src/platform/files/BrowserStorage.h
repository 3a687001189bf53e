#pragma once

namespace engine {

// The browser keeps the data folder in memory and copies it to the page's persistent storage
// (IndexedDB) only when asked. Committed() asks for that copy after each committed change; the
// page throttles the copies and makes one more when the tab is hidden or closed (storage.js).
// On the desktop the file system is the persistent storage and this does nothing.
class BrowserStorage {
 public:
  static void Committed();
  // Whether another page of the game has taken the data folder over (storage.js): this page's
  // copy of it is out of date, and nothing of it may be written or sent any more. Always false
  // on the desktop.
  static bool HandedOver();
};

}  // namespace engine
