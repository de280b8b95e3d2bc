/*
 * Builds the settings table and applies the edits posted from it. settingsPage gives each
 * definition its own small form, so one save carries one name and one value, along with the
 * session's CSRF token. setSetting looks the name up again, has RemoteSettings check the value,
 * and writes only what was accepted. Both outcomes lead back to /settings with a notice.
 */
#include "server/console/SettingsPage.h"

#include "server/RemoteSettings.h"
#include "server/console/ConsoleText.h"
#include "server/console/HtmlText.h"
#include "server/console/PageLayout.h"

namespace pillowick::server::console {

namespace {

// The page spells out "1,000 coins" as text, so a change here needs the same change there.
constexpr double kPreviewCoins = 1000.0;

}  // namespace

Page settingsPage(PageContext& context) {
  // One read serves the whole page, so the preview and the table agree even if a setting is saved
  // meanwhile.
  const RemoteSettings settings = context.store.settings().read();
  std::string content = R"(<div class="card preview">1,000 coins are worth <strong id="preview-now">)" +
                        dollarText(settings.exchangeRate() * kPreviewCoins) +
                        R"(</strong> at the rate in force; at the rate typed below: <strong id="preview-typed">)" +
                        dollarText(settings.exchangeRate() * kPreviewCoins) +
                        R"(</strong></div><table><thead><tr><th>Setting</th><th>Meaning</th><th>Value</th></tr></thead><tbody>)";
  for (const SettingDefinition& definition : RemoteSettings::definitions()) {
    const std::string name = escapeHtml(definition.name);
    content += "<tr><td><code>" + name + "</code></td><td>" + escapeHtml(definition.meaning) +
               R"(</td><td><form method="post" action="/settings" class="row">)" +
               csrfField(context.session.csrfToken) +
               R"(<input type="hidden" name="name" value=")" + name +
               R"("><input name="value" size="14" id=")" + name + R"(" value=")" +
               escapeHtml(settings.text(definition.name)) +
               R"("><button type="submit" id="save-)" + name + R"(">Save</button></form></td></tr>)";
  }
  content += "</tbody></table>";
  return {"Remote settings", "/settings", content};
}

ActionOutcome setSetting(PageContext& context) {
  const auto name = context.fields.text("name");
  const auto value = context.fields.text("value");
  // A missing and an unknown name both give null, so one test below covers them.
  const SettingDefinition* definition = name ? RemoteSettings::definition(*name) : nullptr;
  if (definition == nullptr || !value) {
    return {{"There is no such setting; nothing was changed.", true}, "/settings"};
  }
  // checked.text has two roles: the reason when refused, the value to store when accepted.
  const CheckedSetting checked = RemoteSettings::check(*definition, *value);
  if (!checked.accepted) {
    return {{"Not saved: " + checked.text + ".", true}, "/settings"};
  }
  context.store.settings().write(definition->name, checked.text, context.session.operatorName);
  return {{std::string(definition->name) + " is now " + checked.text +
               "; games get it at their next poll.",
           false},
          "/settings"};
}

}  // namespace pillowick::server::console
