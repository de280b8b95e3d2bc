#pragma once
// The scenes' forwarder to the ad controller: the play controls call playInterstitial and the double
// controls call playVideo, and both go on to the one PlayYodo. Its element is persistent as well.

#include "ads/PlayYodo.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace ads {

class myYodo final : public engine::Component {
    PILLOWICK_COMPONENT(myYodo)
public:
    engine::Ref<PlayYodo> playYodo;

    void playInterstitial();
    void playVideo();

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void onEnable() override;
};

} // namespace ads
