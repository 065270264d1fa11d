// The Rijndael-256 of libmcrypt, an independent implementation that the tests and the benchmark
// compare ours against. Linked into test and benchmark targets only, never into the engine.
#pragma once

#include <mcrypt.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/bytes.h"

namespace reference {

class McryptRijndael256 {
public:
    // mode: "ecb" or "cbc"; the iv (32 bytes) is used by "cbc" only and chains across calls.
    McryptRijndael256(std::string mode, engine::ByteView key, engine::ByteView iv = {}) {
        handle_ = mcrypt_module_open(const_cast<char*>(MCRYPT_RIJNDAEL_256), nullptr, mode.data(), nullptr);
        if (handle_ == MCRYPT_FAILED) throw std::runtime_error("libmcrypt has no rijndael-256 " + mode);
        engine::Bytes keyCopy(key.begin(), key.end());
        engine::Bytes ivCopy(iv.begin(), iv.end());
        if (ivCopy.empty()) ivCopy.resize(32);
        if (mcrypt_generic_init(handle_, keyCopy.data(), int(keyCopy.size()), ivCopy.data()) < 0) {
            mcrypt_module_close(handle_);
            throw std::runtime_error("libmcrypt refused the key");
        }
    }
    ~McryptRijndael256() {
        mcrypt_generic_deinit(handle_);
        mcrypt_module_close(handle_);
    }
    McryptRijndael256(const McryptRijndael256&) = delete;
    McryptRijndael256& operator=(const McryptRijndael256&) = delete;

    // In place; the length must be a multiple of 32 (no padding is added or removed).
    void encrypt(std::span<std::uint8_t> data) { mcrypt_generic(handle_, data.data(), int(data.size())); }
    void decrypt(std::span<std::uint8_t> data) { mdecrypt_generic(handle_, data.data(), int(data.size())); }

private:
    MCRYPT handle_;
};

}  // namespace reference
