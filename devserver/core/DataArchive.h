#pragma once
// The static-data update the server offers: the manifest (each served table's name and the MD5 of its
// file, as the client's codec writes it) and "sd.zip", one entry per table named "SD_<name>.json",
// deflated and enciphered with the zip format's traditional password scheme. The password is derived from
// the tables it protects, so it changes whenever the data changes.

#include <string>
#include <vector>

#include "devserver/core/GameData.h"
#include "devserver/core/ServerWorld.h"

namespace devserver {

class DataArchive {
public:
    // Builds manifest, password and archive from the tables; false (logged) when the zip cannot be written.
    bool build(const std::vector<TableFile>& tables);

    const std::vector<ManifestEntry>& manifest() const { return manifest_; }
    const std::string& password() const { return password_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::vector<ManifestEntry> manifest_;
    std::string password_;
    std::string bytes_;
};

} // namespace devserver
