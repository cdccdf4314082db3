// MD5 through libcrypto's EVP interface (the low-level MD5 calls are deprecated in OpenSSL 3). The library
// is loaded with the first digest, not with the program: only the download cache needs it.
#include "engine/io/Md5.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/Console.h"
#include "engine/core/RuntimeLibrary.h"

namespace eng {
namespace {

constexpr const char* kCryptoLibrary = "libcrypto.so.3";

struct CryptoApi {
  decltype(&::EVP_MD_CTX_new) ctxNew;
  decltype(&::EVP_MD_CTX_free) ctxFree;
  decltype(&::EVP_md5) md5;
  decltype(&::EVP_DigestInit_ex) init;
  decltype(&::EVP_DigestUpdate) update;
  decltype(&::EVP_DigestFinal_ex) final;
};

// Loaded once for the process, and kept: the API, or nothing with why in `error`.
const CryptoApi* loadCrypto(std::string& error) {
  return loadLibraryOnce<CryptoApi>(
      kCryptoLibrary, error, [](RuntimeLibrary& lib, CryptoApi& a) -> std::string {
        lib.get(a.ctxNew, "EVP_MD_CTX_new");
        lib.get(a.ctxFree, "EVP_MD_CTX_free");
        lib.get(a.md5, "EVP_md5");
        lib.get(a.init, "EVP_DigestInit_ex");
        lib.get(a.update, "EVP_DigestUpdate");
        lib.get(a.final, "EVP_DigestFinal_ex");
        if (!lib.complete()) return std::string(kCryptoLibrary) + " lacks one of the digest functions used";
        return "";
      });
}

}  // namespace

std::string md5Hex(Console& console, std::string_view text) {
  std::string why;
  const CryptoApi* api = loadCrypto(why);
  if (!api) {
    console.fault("md5: digest not available (" + why + ")");
    return "";
  }
  const std::unique_ptr<EVP_MD_CTX, decltype(api->ctxFree)> ctx(api->ctxNew(), api->ctxFree);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || api->init(ctx.get(), api->md5(), nullptr) != 1 ||
      api->update(ctx.get(), text.data(), text.size()) != 1 || api->final(ctx.get(), digest, &length) != 1) {
    console.fault("md5: digest not available");
    return "";
  }
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 0xf]);
  }
  return out;
}

}  // namespace eng
