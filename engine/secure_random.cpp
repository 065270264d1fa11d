#include "engine/secure_random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "engine/check.h"

namespace engine {

Bytes secureRandomBytes(std::size_t count) {
    Bytes out(count);
    std::size_t filled = 0;
    while (filled < count) {
        const std::size_t chunk = std::min<std::size_t>(count - filled, INT_MAX);
        // A generator that cannot produce strong bytes must not be papered over with weak ones.
        STUNT_CHECK(RAND_bytes(out.data() + filled, int(chunk)) == 1);
        filled += chunk;
    }
    return out;
}

}  // namespace engine
