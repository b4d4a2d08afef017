// The real file system with a count of every write per file name, and switches that make the
// steps of an atomic write fail, as a full disk or a read-only folder would.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/services/FileStore.h"

class CountingFileStore : public PosixFileStore {
public:
    bool failWrites = false;   // the bytes cannot be written (full disk)
    bool failRenames = false;  // the new file cannot replace the old one
    std::map<std::string, int> writes;  // successful writes by file name
    // Moving a file aside fails (a folder that refuses renames); reads of these file names
    // fail (an I/O error).
    bool failMoves = false;
    std::set<std::string> failReadsOf;

    bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string& error) override {
        bool ok = PosixFileStore::WriteAtomic(path, bytes, error);
        if (ok) {
            writes[std::filesystem::path(path).filename().string()] += 1;
        }
        return ok;
    }
    std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) override {
        if (failReadsOf.count(std::filesystem::path(path).filename().string())) {
            return std::nullopt;
        }
        return PosixFileStore::Read(path, maxBytes);
    }
    bool Move(const std::string& from, const std::string& to, std::string& error) override {
        if (failMoves) {
            error = "the folder refuses renames";
            return false;
        }
        return PosixFileStore::Move(from, to, error);
    }
    int TotalWrites() const {
        int n = 0;
        for (const auto& [name, count] : writes) {
            n += count;
        }
        return n;
    }

protected:
    bool WriteAll(int fd, std::span<const uint8_t> bytes) override {
        if (failWrites) {
            // Half the bytes reach the disk, then it is full.
            PosixFileStore::WriteAll(fd, bytes.first(bytes.size() / 2));
            return false;
        }
        return PosixFileStore::WriteAll(fd, bytes);
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return !failRenames && PosixFileStore::Rename(from, to);
    }
};
