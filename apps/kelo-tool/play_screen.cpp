#include "play_screen.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <regex>
#include <sstream>

#include "viewmodel/translation_lookup.h"
#include "viewmodel/view_model.h"

namespace KeloTool {

namespace {

using ZeltController::CoreKeeperError;
using ZeltViewModel::CardModel;

constexpr std::size_t kWidth = 76;
constexpr int kBarCells = 20;
constexpr const char* kApplicableEffects[] = {"inc", "dec", "freeze"};
constexpr const char* kSafeEffect = "safe";
constexpr const char* kPredictionEffect = "gl.pred";
// The law rate is a level from -2 to 2; the forces run from 0 to 100.
constexpr int kLawMin = -2;
constexpr int kLawMax = 2;
// What the markers of the board mean (the text of "play.legend" where the table lacks it).
constexpr const char* kLegend =
    "Legend: inc, dec, freeze N: the force rises, falls or stays put on its own for N more rounds; "
    "safe N: protected for N rounds (an extreme snaps back instead of rebooting); prediction level 1: "
    "-> names the forces an answer moves; level 2 adds + (will rise) or - (will not rise).";

std::string CornerName(PlayServices& services, int position) {
  static const char* const keys[] = {"play.corner.ul", "play.corner.ur", "play.corner.lr", "play.corner.ll"};
  static const char* const names[] = {"upper left", "upper right", "lower right", "lower left"};
  return position >= 0 && position < 4 ? ScreenText(services, keys[position], names[position]) : "";
}

// Code points of a UTF-8 text, as Pad counts them.
std::size_t Characters(const std::string& text) {
  std::size_t characters = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++characters;
  return characters;
}

const char* KeysOf(int position) {
  static const char* const keys[] = {"1 q", "2 w", "3 s", "4 a"};
  return position >= 0 && position < 4 ? keys[position] : "";
}

// `text` followed by spaces up to `width` characters (UTF-8 code points, so that accented
// names line up), and at least one space.
std::string Pad(const std::string& text, std::size_t width) {
  const std::size_t characters = Characters(text);
  return text + std::string(characters < width ? width - characters : 1, ' ');
}

// The character's translated name, or its identifier in upper case, as the character models
// name a character without translation.
std::string CharacterName(const CardModel& model) {
  if (!model.characterName.empty()) return model.characterName;
  std::string name = model.characterId;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The question, or its key (dimmed) where the table has no text for it.
std::string QuestionLines(const TerminalStyle& style, const std::string& question,
                          const std::string& cardId) {
  if (question.empty()) return "  " + style("(" + cardId + ".q)", Paint::Dim) + "\n";
  return Wrap(question, kWidth - 2, "  ");
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Whether the effect of the group (empty: a global effect) is on; an effect the configuration
// lacks is off.
bool EffectEnabled(PlayServices& services, const std::string& effect, const std::string& group) {
  try {
    return services.keeper.getIndicatorEffect(effect, group);
  } catch (const CoreKeeperError&) {
    return false;
  }
}

int PredictionLevel(PlayServices& services) {
  if (!EffectEnabled(services, kPredictionEffect, "")) return 0;
  return std::stoi(services.keeper.getEffectLevel(kPredictionEffect, ""));
}

std::string LawTitleKey(int level) {
  const auto& titles = ZeltViewModel::ViewModel::lawLevelTranslateMap();
  auto found = titles.find(level);
  return found == titles.end() ? std::string() : found->second;
}

// The level's title as a panel text; a level without a title shows its number.
PanelText LawLevelText(int level) {
  std::string key = LawTitleKey(level);
  return {key, key.empty() ? std::to_string(level) : key};
}

PanelText Literal(int value) {
  return {"", std::to_string(value)};
}

std::string Text(PlayServices& services, const PanelText& text) {
  return text.key.empty() ? text.fallback : services.Translate(text.key, text.fallback);
}

int RateOf(const CardView& view, const std::string& id) {
  for (const auto& indicator : view.indicators)
    if (indicator.id == id) return indicator.rate;
  return 0;
}

Paint RateColour(int rate, int min, int max) {
  const int span = max - min;
  if (span <= 0) return Paint::Bold;
  const int share = (rate - min) * 100 / span;
  if (share <= 15 || share >= 85) return Paint::Red;
  if (share <= 30 || share >= 70) return Paint::Yellow;
  return Paint::Green;
}

Paint EffectColour(const std::string& effect) {
  if (effect == "inc") return Paint::Green;
  if (effect == "dec") return Paint::Red;
  return Paint::Cyan;
}

}  // namespace

std::string ScreenText(PlayServices& services, const std::string& key, const std::string& fallback,
                       const std::vector<std::string>& args) {
  std::string text = services.Translate(key, fallback);
  for (std::size_t i = 0; i < args.size(); ++i) ReplaceAll(text, "{" + std::to_string(i) + "}", args[i]);
  return text;
}

std::string EndSentence(std::string text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '"' || text[end - 1] == '\'' || text[end - 1] == ')'))
    --end;
  const std::string_view body(text.data(), end);
  for (const char* stop : {".", "!", "?", "\u2026", "\u00bb", "\u201d"})
    if (body.ends_with(stop)) return text;
  return text + ".";
}

std::string PlayServices::Translate(const std::string& key, const std::string& fallback) {
  return Await(ZeltViewModel::TranslationOr(translations, key, fallback));
}

CardModel LoadCardModel(PlayServices& services) {
  auto& keeper = services.keeper;
  CardModel model;
  model.name = keeper.getTableCard();
  model.characterId = keeper.GetCardCharacter(model.name);
  model.SetAnswers(keeper.GetCardResponses(model.name));
  model.SetBlockedAnswers(keeper.GetBlockedResponses(model.name));
  model.tags = keeper.GetCardTags(model.name);
  services.Await(model.Translate(services.translations));
  return model;
}

std::string ReplaceTokens(PlayServices& services, std::string question) {
  static const std::regex kToken(R"(\{(.*?)\})");
  std::vector<std::pair<std::string, std::string>> found;  // the placeholder, the token's name
  for (auto it = std::sregex_iterator(question.begin(), question.end(), kToken);
       it != std::sregex_iterator(); ++it)
    found.emplace_back((*it)[0].str(), (*it)[1].str());
  for (const auto& [placeholder, token] : found) {
    const std::string value = services.keeper.GetTokenValue(token);
    ReplaceAll(question, placeholder, services.Await(services.translations.GetTranslation(value)));
  }
  return question;
}

CardView ReadCardView(PlayServices& services, const CardModel& model) {
  auto& keeper = services.keeper;
  CardView view;
  view.year = keeper.GetYear();
  view.act = keeper.GetAct();
  view.round = keeper.GetRound();
  view.actName = services.Translate("act." + std::to_string(view.act) + ".n", "");
  view.predictionLevel = PredictionLevel(services);
  view.cardId = model.name;
  view.characterName = CharacterName(model);
  view.question = ReplaceTokens(services, model.question);
  view.dice = model.IsDiceCard();

  // Predictions by indicator: response identifier -> predicted rate (-1: no value).
  std::vector<std::pair<std::string, ZeltUtility::OrderedMap<std::string, int>>> predictions;
  for (const char* id : kIndicators) {
    IndicatorView indicator;
    indicator.id = id;
    try {
      indicator.rate = keeper.getIndicatorRate(id);
      if (view.predictionLevel > 0)
        predictions.emplace_back(id, keeper.GetIndicatorPredictions(id));
    } catch (const CoreKeeperError&) {
      continue;  // a configuration without this indicator
    }
    if (indicator.id == kLawIndicator) {
      indicator.minRate = kLawMin;
      indicator.maxRate = kLawMax;
      std::string key = LawTitleKey(indicator.rate);
      if (!key.empty()) indicator.lawTitle = services.Translate(key, key);
    } else {
      for (const char* effect : kApplicableEffects) {
        if (!EffectEnabled(services, effect, id)) continue;
        indicator.effect = effect;
        indicator.effectRounds = keeper.getIndicatorEffectRounds(effect, id);
        break;
      }
      indicator.safe = EffectEnabled(services, kSafeEffect, id);
      if (indicator.safe) indicator.safeRounds = keeper.getIndicatorEffectRounds(kSafeEffect, id);
    }
    indicator.name = services.Translate("indicator." + indicator.id + ".n", "");
    view.indicators.push_back(std::move(indicator));
  }

  for (int position = 0; position < static_cast<int>(model.answerValues.size()) && position < 4;
       ++position) {
    AnswerView answer;
    answer.position = position;
    answer.responseId = model.GetAnswerValue(position);
    answer.text = model.answers[position];
    answer.blocked = model.IsResponseBlocked(position);
    for (const auto& [id, byResponse] : predictions) {
      const int* predicted = byResponse.Find(answer.responseId);
      if (predicted == nullptr) continue;
      char mark = '*';
      if (view.predictionLevel == 2 && *predicted != -1)
        mark = RateOf(view, id) < *predicted ? '+' : '-';
      answer.moves.emplace_back(id, mark);
    }
    view.answers.push_back(std::move(answer));
  }
  return view;
}

PanelView ReadRebootPanel(PlayServices& services, const CardModel& model) {
  auto& keeper = services.keeper;
  PanelView panel{{"death.reboot.title", "Rebooted"}, model.name, model.characterId, {}};
  panel.rows.push_back({{"death.reboot.years", "Years on this version"},
                        Literal(keeper.GetDuration("Reboot", 0) / 365)});
  panel.rows.push_back({{"death.reboot.law", "Prevailing law"},
                        LawLevelText(keeper.GetLawRateAverage("Reboot", 0))});
  panel.rows.push_back(
      {{"death.reboot.law_changes", "Law changes"}, Literal(keeper.GetNumLawChanges("Reboot", 0))});
  return panel;
}

PanelView ReadGameoverPanel(PlayServices& services, const CardModel& model) {
  auto& keeper = services.keeper;
  PanelView panel{{"gameover.title", "Game over"}, model.name, model.characterId, {}};
  panel.rows.push_back(
      {{"gameover.total_deaths", "Total reboots"}, Literal(keeper.GetDeathCount("", 0))});
  for (const char* reason : {"ex", "an", "ai", "misc"}) {
    const int deaths = keeper.GetGameoverDeathCountForReason(reason);
    if (deaths > 0)
      panel.rows.push_back({{std::string("indicator_") + reason, reason}, Literal(deaths), 1});
  }
  panel.rows.push_back({{"gameover.missions", "Missions accomplished"},
                        Literal(keeper.GetNumAccomplishedMissions("", 0))});
  panel.rows.push_back({{"gameover.achievements", "Achievements earned"},
                        Literal(keeper.GetNumAccomplishedAchievements("", 0))});
  panel.rows.push_back(
      {{"gameover.years", "Years in office"}, Literal(keeper.GetDuration("", 0) / 365)});
  panel.rows.push_back(
      {{"gameover.law_level", "Prevailing law"}, LawLevelText(keeper.GetLawRateAverage("", 0))});
  panel.rows.push_back(
      {{"gameover.law_changes", "Law changes"}, Literal(keeper.GetNumLawChanges("", 0))});
  // The log counts each style of a character revealed, not characters.
  panel.rows.push_back({{"gameover.revealed_styles", "Character portraits revealed"},
                        Literal(keeper.GetNumRevealedCards("", 0))});
  return panel;
}

void DrawCard(std::ostream& out, const TerminalStyle& style, PlayServices& services, const CardView& view) {
  out << std::string(kWidth, '-') << "\n";
  std::string calendar = ScreenText(services, "play.year", "Year {0}", {std::to_string(view.year)}) + "   " +
                         ScreenText(services, "play.act", "Act {0}", {std::to_string(view.act)});
  if (!view.actName.empty()) calendar += " (" + view.actName + ")";
  calendar += "   " + ScreenText(services, "play.round", "Round {0}", {std::to_string(view.round)});
  out << style(calendar, Paint::Bold) << "\n";

  bool markers = view.predictionLevel > 0;
  for (const auto& indicator : view.indicators) {
    out << "  " << Pad(indicator.id, 4) << Pad(indicator.name, 12)
        << style(Bar(indicator.rate, indicator.minRate, indicator.maxRate, kBarCells),
                 RateColour(indicator.rate, indicator.minRate, indicator.maxRate))
        << " " << std::setw(3) << indicator.rate;
    if (!indicator.lawTitle.empty()) out << "  " << indicator.lawTitle;
    if (!indicator.effect.empty())
      out << "  "
          << style(indicator.effect + " " + std::to_string(indicator.effectRounds),
                   EffectColour(indicator.effect));
    if (indicator.safe)
      out << "  " << style("safe " + std::to_string(indicator.safeRounds), Paint::Blue);
    out << "\n";
    markers = markers || !indicator.effect.empty() || indicator.safe;
  }
  if (view.predictionLevel > 0)
    out << "  "
        << style(ScreenText(services, "play.prediction", "prediction level {0}", {std::to_string(view.predictionLevel)}),
                 Paint::Magenta)
        << "\n";
  if (markers)
    out << style(Wrap(ScreenText(services, "play.legend", kLegend), kWidth - 2, "  "), Paint::Dim);

  out << "\n"
      << style(view.characterName, Paint::Yellow) << "  "
      << style("[" + view.cardId + "]", Paint::Dim) << "\n";
  out << QuestionLines(style, view.question, view.cardId);
  if (view.answers.empty())
    out << "  " << style(ScreenText(services, "play.no_answers", "(no answers)"), Paint::Dim) << "\n";
  // The corner names line up on the longest of the language.
  std::size_t cornerWidth = 0;
  for (int position = 0; position < 4; ++position)
    cornerWidth = std::max(cornerWidth, Characters(CornerName(services, position)) + 2);
  const std::string blocked = ScreenText(services, "play.blocked", "(blocked)");
  for (const auto& answer : view.answers) {
    const std::string line = "  " + std::string(KeysOf(answer.position)) + "  " +
                             Pad(CornerName(services, answer.position), cornerWidth) + answer.text;
    out << (answer.blocked && !view.dice ? style(line, Paint::Dim) : line);
    if (answer.blocked && !view.dice) out << "  " << style(blocked, Paint::Red);
    if (!answer.moves.empty()) {
      out << "  ->";
      for (const auto& [id, mark] : answer.moves) {
        const std::string text = mark == '*' ? id : id + mark;
        out << " "
            << style(text, mark == '+'   ? Paint::Green
                           : mark == '-' ? Paint::Red
                                         : Paint::Magenta);
      }
    }
    out << "\n";
  }
}

void DrawPanel(std::ostream& out, const TerminalStyle& style, PlayServices& services,
               const PanelView& panel) {
  // The description is the card's question, translated now, in the current language.
  CardModel card;
  card.name = panel.cardId;
  card.characterId = panel.characterId;
  services.Await(card.Translate(services.translations));

  out << std::string(kWidth, '=') << "\n";
  out << style(Text(services, panel.title), Paint::Bold) << "\n";
  out << style(CharacterName(card), Paint::Yellow) << "  "
      << style("[" + panel.cardId + "]", Paint::Dim) << "\n";
  out << QuestionLines(style, ReplaceTokens(services, card.question), panel.cardId);
  for (const auto& row : panel.rows) {
    out << std::string(2 + 2 * row.indent, ' ') << Text(services, row.label) << ": "
        << style(Text(services, row.value), Paint::Bold) << "\n";
  }
}

}  // namespace KeloTool
