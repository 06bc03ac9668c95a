/*
 * Carries bytes through AES-256-CBC between ordinary stream reads or writes and an inner stream, a
 * chunk at a time. Outgoing bytes gather in the put area, pass through the cipher context and
 * reach the inner stream as whole blocks, until Close adds the padded last block. Incoming
 * ciphertext is read in chunks and decrypted into the get area, or straight into the caller's
 * memory when the request is large. Each buffer keeps failed_ and finished_: once a failure is
 * recorded, a later close throws instead of reporting a complete stream.
 */
#include "crypto/cipher_stream.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "crypto/encryptor.h"

namespace ObscureEncryption {
namespace detail {
namespace {

constexpr std::size_t kBlock = Encryptor::kBlockSize;

[[noreturn]] void Fail(const char* message) {
  // Leave no stale entries in this thread's libcrypto error queue for later callers.
  ERR_clear_error();
  throw CipherError(message);
}

CipherContext NewContext(evp_cipher_st* cipher, const unsigned char* key, const unsigned char* iv,
                         bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new());
  // The smart pointer already owns the context here, so the throw on a failed initialisation below
  // also frees it.
  if (!context) Fail("cannot create a cipher context");
  const int ok = encrypt ? EVP_EncryptInit_ex(context.get(), cipher, nullptr, key, iv)
                         : EVP_DecryptInit_ex(context.get(), cipher, nullptr, key, iv);
  if (ok != 1) Fail("cannot initialise AES-256-CBC");
  return context;
}

}  // namespace

void CipherContextDeleter::operator()(evp_cipher_ctx_st* context) const noexcept {
  EVP_CIPHER_CTX_free(context);
}

// ----- encryption -----

EncryptingBuffer::EncryptingBuffer(const Encryptor& encryptor, std::ostream& inner)
    : inner_(inner),
      context_(NewContext(encryptor.aes_.get(), encryptor.key_.data(), encryptor.iv_.data(), true)),
      plain_(std::make_unique_for_overwrite<char[]>(kCipherChunk)),
      cipher_(std::make_unique_for_overwrite<unsigned char[]>(kCipherChunk + kBlock)) {
  setp(plain_.get(), plain_.get() + kCipherChunk);
}

void EncryptingBuffer::EnsureWritable() const {
  if (finished_) throw CipherError("write to an encryption stream that is already closed");
  if (failed_) throw CipherError("the encryption stream failed earlier and is incomplete");
}

void EncryptingBuffer::WriteOut(int size) {
  // An update yields 0 bytes while fewer than 16 have gathered in the context, so an empty result
  // is normal.
  if (size <= 0) return;
  inner_.write(reinterpret_cast<const char*>(cipher_.get()), size);
  if (!inner_) Fail("writing the encrypted stream failed");
}

void EncryptingBuffer::Encrypt(const char* data, std::size_t size) {
  while (size > 0) {
    // The cap matches cipher_, whose extra block takes the up to 15 bytes left over from the
    // previous update. A 70000-byte write goes through as 65536 and then 4464, and the cast to int
    // cannot overflow.
    const std::size_t piece = std::min(size, kCipherChunk);
    int produced = 0;
    if (EVP_EncryptUpdate(context_.get(), cipher_.get(), &produced,
                          reinterpret_cast<const unsigned char*>(data),
                          static_cast<int>(piece)) != 1) {
      Fail("AES encryption failed");
    }
    WriteOut(produced);
    data += piece;
    size -= piece;
  }
}

void EncryptingBuffer::EncryptPending() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  // Resetting the pointers leaves the bytes in plain_ intact for the call below. If that call
  // throws, they are no longer pending and cannot enter the CBC chain twice.
  setp(plain_.get(), plain_.get() + kCipherChunk);
  Encrypt(plain_.get(), pending);
}

EncryptingBuffer::int_type EncryptingBuffer::overflow(int_type ch) {
  EnsureWritable();
  try {
    EncryptPending();
  } catch (...) {
    failed_ = true;
    throw;
  }
  // The put area is empty now, so ch fits. An eof argument asks only for draining, and not_eof
  // turns it into a success value.
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

std::streamsize EncryptingBuffer::xsputn(const char_type* data, std::streamsize count) {
  EnsureWritable();
  const auto size = static_cast<std::size_t>(count);
  const auto room = static_cast<std::size_t>(epptr() - pptr());
  // With 60000 bytes pending the room is 5536, so a 10000-byte write first encrypts the pending
  // bytes and is then copied into the emptied area. Pending bytes must go first to keep the order.
  if (size <= room) {
    std::memcpy(pptr(), data, size);
    pbump(static_cast<int>(size));
    return count;
  }
  try {
    EncryptPending();
    if (size >= kCipherChunk) {
      Encrypt(data, size);  // straight from the caller's memory
    } else {
      std::memcpy(pptr(), data, size);
      pbump(static_cast<int>(size));
    }
  } catch (...) {
    failed_ = true;
    throw;
  }
  return count;
}

// A flush delivers whole blocks only: after 20 bytes, 16 reach the inner stream and 4 stay in the
// context until more data or Finish completes the block.
int EncryptingBuffer::sync() {
  if (finished_ || failed_) return -1;
  try {
    EncryptPending();
    inner_.flush();
  } catch (...) {
    failed_ = true;
    throw;
  }
  return inner_ ? 0 : -1;
}

void EncryptingBuffer::Finish() {
  if (finished_) return;
  EnsureWritable();
  try {
    EncryptPending();
    int produced = 0;
    // Padding adds 1 to 16 bytes, so empty content still produces one 16-byte block.
    if (EVP_EncryptFinal_ex(context_.get(), cipher_.get(), &produced) != 1) {
      Fail("AES encryption failed at the final block");
    }
    WriteOut(produced);
    inner_.flush();
    if (!inner_) Fail("writing the encrypted stream failed");
  } catch (...) {
    failed_ = true;
    throw;
  }
  finished_ = true;
  context_.reset();
}

// ----- decryption -----

DecryptingBuffer::DecryptingBuffer(const Encryptor& encryptor, std::istream& inner)
    : inner_(inner),
      context_(
          NewContext(encryptor.aes_.get(), encryptor.key_.data(), encryptor.iv_.data(), false)),
      cipherIn_(std::make_unique_for_overwrite<unsigned char[]>(kCipherChunk)),
      plain_(std::make_unique_for_overwrite<char[]>(kCipherChunk + kBlock)) {
  setg(plain_.get(), plain_.get(), plain_.get());
}

void DecryptingBuffer::Abort(const char* message) {
  // With both flags set, later reads see the end of the data and never touch the released context,
  // while Finish goes on throwing.
  failed_ = true;
  finished_ = true;
  context_.reset();
  Fail(message);
}

std::size_t DecryptingBuffer::ReadInner() {
  try {
    inner_.read(reinterpret_cast<char*>(cipherIn_.get()), kCipherChunk);
  } catch (...) {
    failed_ = finished_ = true;  // the inner stream's own exception, passed on unchanged
    throw;
  }
  // A short read at the end sets failbit and eofbit, which is the normal end; only badbit
  // means the bytes could not be read.
  if (inner_.bad()) Abort("reading the encrypted stream failed");
  return static_cast<std::size_t>(inner_.gcount());
}

std::size_t DecryptingBuffer::Final(unsigned char* out) {
  int produced = 0;
  const int ok = EVP_DecryptFinal_ex(context_.get(), out, &produced);
  if (ok != 1) {
    Abort("decryption failed: bad padding (wrong passphrase, or truncated or damaged data)");
  }
  finished_ = true;
  context_.reset();
  return static_cast<std::size_t>(produced);
}

// Reads one chunk of ciphertext and decrypts it into `out`, which has room for a chunk plus
// one block; at the end of the inner stream the final block is checked too.
std::size_t DecryptingBuffer::DecryptChunkInto(unsigned char* out) {
  // A read shorter than a chunk marks the end. For exactly 65536 bytes of ciphertext the first
  // call yields 65520 and keeps one block back; the second reads 0 bytes and Final releases the 0
  // to 15 bytes left. An empty inner stream fails in Final, since even empty content has a padded
  // block.
  const std::size_t got = ReadInner();
  int produced = 0;
  if (got > 0 && EVP_DecryptUpdate(context_.get(), out, &produced, cipherIn_.get(),
                                   static_cast<int>(got)) != 1) {
    Abort("AES decryption failed");
  }
  auto total = static_cast<std::size_t>(produced);
  // Update holds back the last block, so update plus final never exceed a chunk plus a block.
  if (got < kCipherChunk) total += Final(out + total);
  return total;
}

bool DecryptingBuffer::Refill() {
  // Zero bytes can come out when the last block is all padding; Final has then set finished_ and
  // the loop ends.
  while (!finished_) {
    const std::size_t produced = DecryptChunkInto(reinterpret_cast<unsigned char*>(plain_.get()));
    if (produced > 0) {
      setg(plain_.get(), plain_.get(), plain_.get() + produced);
      return true;
    }
  }
  setg(plain_.get(), plain_.get(), plain_.get());
  return false;
}

DecryptingBuffer::int_type DecryptingBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!Refill()) return traits_type::eof();
  return traits_type::to_int_type(*gptr());
}

std::streamsize DecryptingBuffer::xsgetn(char_type* data, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    const std::streamsize available = egptr() - gptr();
    if (available > 0) {
      const std::streamsize take = std::min(available, count - done);
      std::memcpy(data + done, gptr(), static_cast<std::size_t>(take));
      gbump(static_cast<int>(take));
      done += take;
      continue;
    }
    // Tested only once the get area is drained, because the last chunk's plaintext is still
    // waiting there after finished_ is set.
    if (finished_) break;
    if (static_cast<std::size_t>(count - done) >= kCipherChunk + kBlock) {
      // Room for a whole chunk plus the held-back block: decrypt into the caller's memory.
      done += static_cast<std::streamsize>(
          DecryptChunkInto(reinterpret_cast<unsigned char*>(data + done)));
      continue;
    }
    if (!Refill()) break;
  }
  return done;
}

void DecryptingBuffer::Finish() {
  if (failed_) throw CipherError("the encrypted stream did not decrypt");
  while (!finished_) {
    setg(plain_.get(), plain_.get(), plain_.get());
    Refill();
  }
}

}  // namespace detail

EncryptingStream::EncryptingStream(const Encryptor& encryptor, std::ostream& inner)
    : std::ostream(nullptr), buffer_(encryptor, inner) {
  // buffer_ is built after the base class, so the base starts with a null buffer and badbit set.
  // rdbuf clears that state and must come before exceptions, which would otherwise throw at once.
  rdbuf(&buffer_);
  exceptions(std::ios_base::badbit);
}

// The destructor does not do this: without Close, the last block is never written.
void EncryptingStream::Close() {
  buffer_.Finish();
}

DecryptingStream::DecryptingStream(const Encryptor& encryptor, std::istream& inner)
    : std::istream(nullptr), buffer_(encryptor, inner) {
  rdbuf(&buffer_);
  exceptions(std::ios_base::badbit);
}

void DecryptingStream::Close() {
  buffer_.Finish();
}

}  // namespace ObscureEncryption
