// MatchFont: one match per request for the whole process, whichever
// matching made it (FontMatch.h).

#include <map>
#include <mutex>
#include <utility>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/FontsGeneration.h"

namespace typoran::platform {

std::shared_ptr<const FontMatch> MatchFont(const FontRequest& request) {
    struct Cache {
        std::mutex mutex;
        // Held while a request is matched: threads that ask for the same
        // request at once (kvfont's workers at their start) wait for the
        // first one's match and take it, rather than each matching again.
        std::mutex matching;
        // By the fonts' generation too: adding or removing a private font
        // changes what a name matches.
        std::map<std::pair<FontRequest, std::uint64_t>, std::shared_ptr<const FontMatch>> matches;
    };
    // Never destroyed: threads still drawing at exit use it.
    static Cache* cache = new Cache;
    // The thread's last request is looked at first, without a lock: the
    // rasterizer asks for the same one thousands of times from several
    // threads. Matches never leave the cache, so the memo stays valid.
    thread_local FontRequest lastRequest;
    thread_local std::uint64_t lastGeneration = 0;
    thread_local std::shared_ptr<const FontMatch> lastMatch;
    const std::uint64_t generation = PrivateFontsGeneration();
    if (lastMatch && request == lastRequest && generation == lastGeneration) return lastMatch;

    const auto key = std::make_pair(request, generation);
    const auto cached = [&]() -> std::shared_ptr<const FontMatch> {
        std::lock_guard lock(cache->mutex);
        const auto it = cache->matches.find(key);
        return it == cache->matches.end() ? nullptr : it->second;
    };
    std::shared_ptr<const FontMatch> match = cached();
    if (!match) {
        // Matched outside the cache's lock, so that drawing with fonts
        // already matched never waits for a match.
        std::lock_guard matching(cache->matching);
        match = cached();
        if (!match) {
            std::shared_ptr<const FontMatch> made = FontMatch::Make(request);
            if (!made) return nullptr;
            std::lock_guard stored(cache->mutex);
            match = cache->matches.try_emplace(key, std::move(made)).first->second;
        }
    }
    lastRequest = request;
    lastGeneration = generation;
    lastMatch = match;
    return match;
}

}  // namespace typoran::platform
