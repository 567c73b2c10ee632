/*
 * Backs a test folder with a real one on disk: the constructor makes it, write() fills it, and the
 * destructor deletes the whole tree.
 */
#include "platform/sim/temp_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tobrel::sim {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs this writable copy.
    std::string pattern = (std::filesystem::temp_directory_path() / "tobrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace tobrel::sim
