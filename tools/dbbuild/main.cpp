// tessel_dbbuild: builds a database from SQL text.
//
//   tessel_dbbuild [--invert] <sql file> <out>
//
// The SQL (UTF-8) runs in one transaction on a new database under a temporary name, which
// replaces <out> only when everything succeeded. The text stays UTF-8 in the database; the
// engine exchanges it as UTF-16 and the library converts. --invert writes the byte-inverted
// copy that the engine decodes (gd.dat, sd.dat).
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/DecodeFile.h"

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Build(const std::string& sql, const fs::path& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "tessel_dbbuild: %s: %s\n", path.c_str(),
                     db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    const std::string script = "BEGIN;\n" + sql + "\nCOMMIT;\nVACUUM;";
    char* message = nullptr;
    const bool built = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!built) std::fprintf(stderr, "tessel_dbbuild: %s\n", message ? message : "error");
    sqlite3_free(message);
    return sqlite3_close(db) == SQLITE_OK && built;
}

bool Invert(const fs::path& path) {
    std::string bytes;
    if (!ReadFile(path, bytes)) return false;
    IO::InvertBytes(bytes.data(), bytes.size());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool invert = !args.empty() && args.front() == "--invert";
    if (invert) args.erase(args.begin());
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tessel_dbbuild [--invert] <sql file> <out>\n");
        return 2;
    }
    const fs::path out = args[1];
    const fs::path partial = out.string() + ".part";
    std::string sql;
    if (!ReadFile(args[0], sql)) {
        std::fprintf(stderr, "tessel_dbbuild: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::error_code error;
    if (!Build(sql, partial) || (invert && !Invert(partial)) ||
        (fs::rename(partial, out, error), error)) {
        fs::remove(partial, error);
        std::fprintf(stderr, "tessel_dbbuild: %s not written\n", out.c_str());
        return 1;
    }
    return 0;
}
