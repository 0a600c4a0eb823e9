// The record store against SQLite and LMDB on the dictionary's work: keyed
// insertion with a commit every 1,000 records, random point reads, and an
// ordered scan, for 10k, 100k and 1M records of type 3 named "%07ld" (a
// shuffled 1..N) with one 16-byte field. Each figure is nanoseconds per
// record, with the ratios store/SQLite and store/LMDB measured in the same
// run; once with commits that wait for the disk, once without.
//
// SQLite: a WITHOUT ROWID table (type, name, value) with PRIMARY KEY (type,
// name), WAL with synchronous=FULL (durable) or OFF. LMDB: the key is the
// type big-endian with its sign bit flipped, then the name, so its order is
// the store's; default sync (durable) or MDB_NOSYNC.
//
// Usage: record_store_bench [largest N, default 1000000]
#include <lmdb.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "dictionary/record_store.h"
#include "dictionary/record_store_testing.h"
#include "method/growable_array.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace {

// All records in the run carry this one type, so a scan of the type must return exactly N records;
// the count checks after each scan depend on that.
constexpr int16_t kType = 3;
constexpr int kCommitEvery = 1000;
// The number of probes stays the same whatever N is. At 10,000 records each name is therefore read
// about ten times on average, while at 1,000,000 at most a tenth of the names are touched.
constexpr int kPointReads = 100000;

struct Timings {
  double insert = 0, read = 0, scan = 0;  // ns per record
};

// Runs the work once and returns the elapsed time on a monotonic clock, so a change of the system
// time cannot distort it. The std::function call is paid once per phase, not per record, because
// the loops sit inside the lambdas.
double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Zero padding makes byte order equal numeric order up to seven digits: 42 gives "0000042", which
// sorts before "1000000". The name is built inside the timed loops of all three engines, so each
// bears the same formatting cost.
std::string Name(long i) {
  char name[16];
  std::snprintf(name, sizeof name, "%07ld", i);
  return name;
}

void Fail(const char* what) {
  std::fprintf(stderr, "record_store_bench: %s failed\n", what);
  std::exit(1);
}

// The static is initialised on the first call only, so one temporary directory serves the whole
// process. mkdtemp writes the final name into its argument, which is why the pattern is a local
// array and the result is copied out.
std::string Folder() {
  static std::string folder = [] {
    char pattern[] = "/tmp/record_store_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) Fail("mkdtemp");
    return std::string(made);
  }();
  return folder;
}

// Takes the prefix both as the stem of file names and as a directory, which is how the LMDB run
// uses it. Most names are absent in a given call, so results are ignored. The files go first
// because rmdir removes only an empty directory.
void RemoveFiles(const std::string& prefix) {
  for (const char* suffix : {".idx", ".dat", ".inf", ".err", ".trl", ".jnl", ".db", ".db-wal",
                             ".db-shm", "/data.mdb", "/lock.mdb"}) {
    std::remove((prefix + suffix).c_str());
  }
  rmdir(prefix.c_str());
}

// ---- The record store ----

Timings RunStore(const std::vector<long>& order, const std::vector<long>& probes, bool durable) {
  std::string base = Folder() + "/store";
  RemoveFiles(base);
  dictionary::SetStoreDurability(durable);
  Timings t;
  method::GrowableArray field = method::CreateGrowableArray(1, 16);
  method::AppendArrayElements(field, 16, "0123456789abcdef");
  if (!dictionary::RecordStoreOpen(1, base.c_str(), 0)) Fail("store open");
  double n = static_cast<double>(order.size());
  t.insert = Seconds([&] {
               for (size_t i = 0; i < order.size(); ++i) {
                 if (!dictionary::RecordStoreNew(kType, Name(order[i]).c_str(), 1, &field)) Fail("store insert");
                 // The save is reached only when i + 1 is a multiple of 1,000, thanks to the short
                 // circuit; at other records the condition ends before the call.
                 if ((i + 1) % kCommitEvery == 0 && !dictionary::RecordStoreSave()) Fail("store save");
               }
               // Saves what remains after the last full batch, inside the timed work so that its
               // cost counts towards the inserts.
               if (!dictionary::RecordStoreSave()) Fail("store save");
             }) * 1e9 / n;
  // Divided by the number of probes, not by N, since this loop runs once per probe.
  t.read = Seconds([&] {
             for (long p : probes) {
               if (!dictionary::RecordStoreRead(kType, Name(p).c_str(), 1, &field)) Fail("store read");
             }
           }) * 1e9 / static_cast<double>(probes.size());
  long seen = 0;
  t.scan = Seconds([&] {
             // As the dictionary walks a type: First, then Read and Next.
             char name[100];
             // The name buffer carries the position of the walk from one call to the next. Each
             // step also makes a keyed read, whereas the SQLite and LMDB scans receive the value
             // along with the step.
             for (int16_t found = dictionary::RecordStoreFirst(kType, name); found;
                  found = dictionary::RecordStoreNext(name)) {
               if (!dictionary::RecordStoreRead(kType, name, 1, &field)) Fail("store scan read");
               ++seen;
             }
           }) * 1e9 / n;
  if (seen != static_cast<long>(order.size())) Fail("store scan count");
  dictionary::RecordStoreClose();
  store::FreeHandle(field);
  RemoveFiles(base);
  return t;
}

// ---- SQLite ----

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message can be null, and printing a null string with %s is undefined, hence the
    // fallback.
    std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
    std::exit(1);
  }
}

Timings RunSqlite(const std::vector<long>& order, const std::vector<long>& probes, bool durable) {
  std::string path = Folder() + "/sqlite";
  RemoveFiles(path);
  sqlite3* db = nullptr;
  if (sqlite3_open((path + ".db").c_str(), &db) != SQLITE_OK) Fail("sqlite open");
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
  Exec(db, "CREATE TABLE records (type INTEGER, name TEXT, value BLOB, PRIMARY KEY (type, name)) WITHOUT ROWID");
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* scan = nullptr;
  // The statements are compiled once, outside the timed phases, and after the table exists,
  // because preparing them needs its schema.
  sqlite3_prepare_v2(db, "INSERT INTO records VALUES (?, ?, ?)", -1, &insert, nullptr);
  sqlite3_prepare_v2(db, "SELECT value FROM records WHERE type = ? AND name = ?", -1, &read, nullptr);
  sqlite3_prepare_v2(db, "SELECT name, value FROM records WHERE type = ? ORDER BY name", -1, &scan, nullptr);
  Timings t;
  double n = static_cast<double>(order.size());
  const char value[] = "0123456789abcdef";
  t.insert = Seconds([&] {
               // Without an explicit transaction SQLite would commit after every single insert.
               Exec(db, "BEGIN");
               for (size_t i = 0; i < order.size(); ++i) {
                 std::string name = Name(order[i]);
                 sqlite3_bind_int(insert, 1, kType);
                 // SQLITE_TRANSIENT makes SQLite copy the name, which dies at the end of the
                 // iteration. The value below outlives every step, so it is bound without a copy;
                 // the length 16 leaves out its terminator.
                 sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                 sqlite3_bind_blob(insert, 3, value, 16, SQLITE_STATIC);
                 if (sqlite3_step(insert) != SQLITE_DONE) Fail("sqlite insert");
                 // A statement must be reset before new values can be bound to it.
                 sqlite3_reset(insert);
                 if ((i + 1) % kCommitEvery == 0) {
                   Exec(db, "COMMIT");
                   Exec(db, "BEGIN");
                 }
               }
               Exec(db, "COMMIT");
             }) * 1e9 / n;
  long bytes = 0;
  t.read = Seconds([&] {
             for (long p : probes) {
               std::string name = Name(p);
               sqlite3_bind_int(read, 1, kType);
               sqlite3_bind_text(read, 2, name.c_str(), -1, SQLITE_TRANSIENT);
               if (sqlite3_step(read) != SQLITE_ROW) Fail("sqlite read");
               // The column is valid only until the statement is reset, so its size is taken
               // first.
               bytes += sqlite3_column_bytes(read, 0);
               sqlite3_reset(read);
             }
           }) * 1e9 / static_cast<double>(probes.size());
  long seen = 0;
  t.scan = Seconds([&] {
             sqlite3_bind_int(scan, 1, kType);
             // The loop ends on any result other than a row, an error included; the count check
             // below then catches a scan that stopped early.
             while (sqlite3_step(scan) == SQLITE_ROW) {
               bytes += sqlite3_column_bytes(scan, 1);
               ++seen;
             }
             sqlite3_reset(scan);
           }) * 1e9 / n;
  if (seen != static_cast<long>(order.size()) || bytes == 0) Fail("sqlite scan count");
  // The statements are finalized first because sqlite3_close refuses to close a connection that
  // still has some.
  sqlite3_finalize(insert);
  sqlite3_finalize(read);
  sqlite3_finalize(scan);
  sqlite3_close(db);
  RemoveFiles(path);
  return t;
}

// ---- LMDB ----

std::string LmdbKey(int16_t type, const std::string& name) {
  // LMDB compares keys as unsigned bytes, so negative types must be moved below positive ones.
  // Type 3 becomes 0x8003, stored as 80 03, and type -1 becomes 0x7FFF, which sorts before it.
  uint16_t t = static_cast<uint16_t>(type) ^ 0x8000;
  std::string key;
  key.push_back(static_cast<char>(t >> 8));
  key.push_back(static_cast<char>(t & 0xFF));
  return key + name;
}

void Check(int rc, const char* what) {
  if (rc != MDB_SUCCESS) {
    std::fprintf(stderr, "%s: %s\n", what, mdb_strerror(rc));
    std::exit(1);
  }
}

Timings RunLmdb(const std::vector<long>& order, const std::vector<long>& probes, bool durable) {
  std::string path = Folder() + "/lmdb";
  RemoveFiles(path);
  // LMDB expects the environment's directory to exist already and puts data.mdb and lock.mdb in
  // it.
  mkdir(path.c_str(), 0700);
  MDB_env* env = nullptr;
  Check(mdb_env_create(&env), "env");
  // The map size is the upper limit of the database, here 4 GiB; a put that outgrows it fails and
  // ends the run. The size_t keeps the shift from overflowing an int.
  Check(mdb_env_set_mapsize(env, size_t{4} << 30), "mapsize");
  Check(mdb_env_open(env, path.c_str(), durable ? 0 : MDB_NOSYNC, 0600), "env open");
  MDB_dbi dbi;
  MDB_txn* txn = nullptr;
  Check(mdb_txn_begin(env, nullptr, 0, &txn), "txn");
  // A null name selects the main database. The handle becomes usable by later transactions once
  // this one is committed.
  Check(mdb_dbi_open(txn, nullptr, 0, &dbi), "dbi");
  Check(mdb_txn_commit(txn), "commit");
  Timings t;
  double n = static_cast<double>(order.size());
  char value[] = "0123456789abcdef";
  t.insert = Seconds([&] {
               Check(mdb_txn_begin(env, nullptr, 0, &txn), "txn");
               for (size_t i = 0; i < order.size(); ++i) {
                 std::string key = LmdbKey(kType, Name(order[i]));
                 MDB_val k{key.size(), key.data()}, v{16, value};
                 // With MDB_NOOVERWRITE a repeated key is an error, as it is under SQLite's
                 // primary key.
                 Check(mdb_put(txn, dbi, &k, &v, MDB_NOOVERWRITE), "put");
                 if ((i + 1) % kCommitEvery == 0) {
                   Check(mdb_txn_commit(txn), "commit");
                   // A commit frees the transaction, so the next batch needs a new one.
                   Check(mdb_txn_begin(env, nullptr, 0, &txn), "txn");
                 }
               }
               Check(mdb_txn_commit(txn), "commit");
             }) * 1e9 / n;
  long bytes = 0;
  t.read = Seconds([&] {
             Check(mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn), "read txn");
             for (long p : probes) {
               std::string key = LmdbKey(kType, Name(p));
               MDB_val k{key.size(), key.data()}, v;
               Check(mdb_get(txn, dbi, &k, &v), "get");
               bytes += static_cast<long>(v.mv_size);
             }
             // Nothing was written, so aborting simply ends the read snapshot. The values point
             // into the map and are valid only until then.
             mdb_txn_abort(txn);
           }) * 1e9 / static_cast<double>(probes.size());
  long seen = 0;
  t.scan = Seconds([&] {
             Check(mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn), "scan txn");
             MDB_cursor* cursor = nullptr;
             Check(mdb_cursor_open(txn, dbi, &cursor), "cursor");
             // An empty name leaves just the two type bytes, which sort before every key of that
             // type, so MDB_SET_RANGE lands on its first record.
             std::string first = LmdbKey(kType, "");
             MDB_val k{first.size(), first.data()}, v;
             for (int rc = mdb_cursor_get(cursor, &k, &v, MDB_SET_RANGE); rc == MDB_SUCCESS;
                  rc = mdb_cursor_get(cursor, &k, &v, MDB_NEXT)) {
               // Stops at the first key of another type. LMDB repoints k at each key found and
               // leaves the bytes of first alone, so the comparison stays valid.
               if (k.mv_size < 2 || std::memcmp(k.mv_data, first.data(), 2) != 0) break;
               bytes += static_cast<long>(v.mv_size);
               ++seen;
             }
             mdb_cursor_close(cursor);
             mdb_txn_abort(txn);
           }) * 1e9 / n;
  if (seen != static_cast<long>(order.size()) || bytes == 0) Fail("lmdb scan count");
  mdb_env_close(env);
  RemoveFiles(path);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  resources::InstallProgramResources();
  store::InitHandleLayer();
  win::AnswerMessageBox("", win::IDOK);
  std::printf("%-9s %-8s %-6s %12s %12s %12s %10s %10s\n", "records", "commits", "work",
              "store ns", "sqlite ns", "lmdb ns", "/sqlite", "/lmdb");
  for (bool durable : {true, false}) {
    for (long n : {10000L, 100000L, 1000000L}) {
      // Larger sizes are skipped: an argument of 50000 runs only the 10,000 case, and one that is
      // not a number reads as 0 and runs none.
      if (n > largest) continue;
      std::vector<long> order(static_cast<size_t>(n));
      std::iota(order.begin(), order.end(), 1L);
      // Seeding with N gives the durable and the unsynced run of a size the same insertion order
      // and the same probes.
      std::mt19937_64 rng(static_cast<uint64_t>(n));
      std::shuffle(order.begin(), order.end(), rng);
      std::vector<long> probes(kPointReads);
      // The result lies in 1..N, so every probe names an existing record; repeats are allowed.
      for (long& p : probes) p = 1 + static_cast<long>(rng() % static_cast<uint64_t>(n));
      Timings s = RunStore(order, probes, durable);
      Timings q = RunSqlite(order, probes, durable);
      Timings l = RunLmdb(order, probes, durable);
      const char* mode = durable ? "durable" : "unsynced";
      auto row = [&](const char* work, double a, double b, double c) {
        // Both ratios have the store on top, so a value above 1 means the store took longer.
        std::printf("%-9ld %-8s %-6s %12.0f %12.0f %12.0f %10.2f %10.2f\n", n, mode, work, a, b, c,
                    a / b, a / c);
      };
      row("insert", s.insert, q.insert, l.insert);
      row("read", s.read, q.read, l.read);
      row("scan", s.scan, q.scan, l.scan);
      std::fflush(stdout);
    }
  }
  // Each run has removed its own files by now, so the folder is empty and can go.
  rmdir(Folder().c_str());
  return 0;
}
