/*
 * Maps an edition's publisher to the link that opens its store page, without keeping any state;
 * the free and full editions of a store share a case and get the same link.
 */
#include "services/store_links.h"

namespace lh {

std::string StoreLinks::RateLink(Publisher publisher) {
    switch (publisher) {
        case Publisher::GoogleAndroidFree:
        case Publisher::GoogleAndroidFull: return std::string("market://details?id=") + ApplicationId;
        case Publisher::AmazonAndroidFree:
        case Publisher::AmazonAndroidFull: return std::string("amzn://apps/android?p=") + ApplicationId;
        // MacAppStore, WindowsStore and both iOS editions, which have cases of their own in
        // MoreGamesLink, end here, so callers must be ready for an empty link.
        default: return "";
    }
}

std::string StoreLinks::MoreGamesLink(Publisher publisher) {
    switch (publisher) {
        case Publisher::MacAppStore: return MakerMacAppStore;
        case Publisher::WindowsStore: return "ms-windows-store://publisher/?name=Tallowick";
        case Publisher::GoogleAndroidFree:
        case Publisher::GoogleAndroidFull: return "market://search?q=pub:Tallowick";
        case Publisher::iOSFree:
        case Publisher::iOSFull: return MakeriOS;
        case Publisher::AmazonAndroidFree:
        case Publisher::AmazonAndroidFull: return std::string("amzn://apps/android?p=") + ApplicationId + "&showAll=1";
        default: return MakerWebSite;
    }
}

}  // namespace lh
