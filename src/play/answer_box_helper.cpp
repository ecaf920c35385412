/*
 * Registers the helper with the play session and sends coins flying after a right pick, with the
 * default collector loaded in Awake when the scene sets none.
 */
#include "play/answer_box_helper.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "play/play_session.h"
#include "presentation/bf_ui_collector_caller.h"
#include "presentation/coin_flights.h"

namespace quiz {

void AnswerBoxHelper::Awake() {
    PlaySession::Of(*gameObject()).parts.answerBox = this;
    if (!_collectorCanvas) _collectorCanvas = Brightfold::BFUICollectorCaller::Load(CoinFlights::kCoinsCaller);
}

void AnswerBoxHelper::OnCollectButtonClick(std::int32_t coins) {
    // Without a _source the coins start from the button itself.
    CoinFlights::Fly(_collectorCanvas, _source ? _source.get() : gameObject(), coins, kCoinIcons);
}

void AnswerBoxHelper::Describe(engine::Fields& f) {
    f.Field("_collectorCanvas", &AnswerBoxHelper::_collectorCanvas);
    f.Field("_source", &AnswerBoxHelper::_source);
}

ENGINE_COMPONENT(AnswerBoxHelper);

}  // namespace quiz
