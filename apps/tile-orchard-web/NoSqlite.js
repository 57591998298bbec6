// The browser build has no SQLite: its store is localStorage (engine/platform/web), installed
// by main before the game starts, and the game is started with installStore = false. The
// start-up code still names the desktop's SQLite store on its other path, so the link needs
// these two symbols; they answer as a store that cannot open would: one error line and no
// store (the key-value layer then keeps values in memory). The destructor is never reached,
// since no SQLite store is ever made here.
mergeInto(LibraryManager.library, {
  // std::unique_ptr<SqliteStore> SqliteStore::Open(const SqliteStoreDesc&): the pointer is
  // returned through `result`.
  _ZN6engine11SqliteStore4OpenERKNS_15SqliteStoreDescE: function (result, desc) {
    err("[error] storage: the browser build has no SQLite store; values stay in memory");
    HEAP32[result >> 2] = 0;
  },
  _ZN6engine11SqliteStoreD1Ev: function (self) {
    abort("SqliteStore destroyed in the browser build, where none can be made");
  },
});
