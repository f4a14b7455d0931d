#include "qelmp/mainwin/menuenabling.h"

#include <map>

namespace qel {
namespace {

constexpr EnableContext kZero = EnableContext::None;
constexpr EnableContext kWin = EnableContext::MenuWindow;

EnableItems one(MenuCommandId id, EnableContext context) { return {id, id, context}; }

std::map<MenuKey, std::vector<EnableItems>> buildEnabling() {
  using K = MenuKey;
  std::map<MenuKey, std::vector<EnableItems>> t;
  t[K::File] = {{40001, 40003, kZero}, one(40005, kZero), one(40512, kZero), {40006, 40007, kWin},
                {40008, 40015, kZero}, one(40016, kZero)};
  t[K::Coll] = {{40001, 40002, kZero}, one(40005, kZero), {40101, 40108, kZero}};
  t[K::Conf] = {{40201, 40209, kZero}};
  t[K::Imp] = {{40305, 40311, kZero}, {40313, 40335, kZero}};
  t[K::Exp] = {{40401, 40405, kZero}};
  t[K::Util] = {{40501, 40511, kZero}, {40997, 40998, kZero}};
  t[K::Template] = {{40220, 40226, kZero}, {40228, 40233, kZero}};
  t[K::WinPr] = {{40250, 40270, kZero}};
  t[K::Bckgrd] = {one(40940, kWin), {40006, 40007, kWin}, one(40918, kWin), one(40999, kWin),
                  one(40981, kZero), one(40202, kWin),    {40203, 40205, kZero}, {40700, 40704, kZero},
                  one(40016, kZero)};
  t[K::DatWin] = {{40916, 40919, kWin}, one(40937, kWin), one(40999, kWin), {40959, 40960, kWin},
                  one(40921, kWin),     {40944, 40945, kWin}};
  t[K::DatWinExtras] = {one(40980, kWin), one(40986, kWin), one(40994, kWin), one(40962, kWin), one(40007, kWin)};
  t[K::Map] = {one(40916, kWin), {40936, 40937, kWin}, one(40961, kWin), one(40932, kWin), one(40999, kWin),
               one(40201, kWin), one(40960, kWin),     {40929, 40930, kWin}};
  t[K::MapExtras] = {one(40995, kWin), one(40962, kZero), one(40007, kZero)};
  t[K::Sect] = {{40851, 40855, kZero}};
  t[K::GLay] = {{40921, 40924, kWin}, {40944, 40945, kWin}};
  t[K::GObjAdd] = {{40801, 40807, kZero}, one(40809, kWin), one(40811, kZero)};
  t[K::TxtWin] = {one(40969, kZero), one(40970, EnableContext::StripVariable), one(40205, kZero)};
  return t;
}

}  // namespace

const std::vector<EnableItems>& menuEnabling(MenuKey key) {
  static const std::map<MenuKey, std::vector<EnableItems>> table = buildEnabling();
  static const std::vector<EnableItems> none;
  const auto found = table.find(key);
  return found != table.end() ? found->second : none;
}

}  // namespace qel
