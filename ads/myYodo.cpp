/*
 * Passes ad requests on to the PlayYodo it finds in the runtime. The lookup runs on enable and
 * again before a request while the reference is empty, so either component may come up first.
 */
#include "ads/myYodo.h"

#include "engine/Runtime.h"

namespace ads {

void myYodo::fields(engine::FieldVisitor& v) { v.field("playYodo", playYodo); }

void myYodo::operations(engine::Operations& ops)
{
    ops.add("playInterstitial", [this] { playInterstitial(); });
    ops.add("playVideo", [this] { playVideo(); });
}

void myYodo::onEnable()
{
    if (!playYodo)
        playYodo = runtime().find<PlayYodo>();
}

void myYodo::playInterstitial()
{
    if (!playYodo)
        playYodo = runtime().find<PlayYodo>();
    if (playYodo)
        playYodo->playInterstitial();
}

void myYodo::playVideo()
{
    if (!playYodo)
        playYodo = runtime().find<PlayYodo>();
    if (playYodo)
        playYodo->playVideo();
}

} // namespace ads
