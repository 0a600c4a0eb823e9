// The units of activity costing: cost unit short names (60161 + code), long
// names (60929 + code) and display formats (61185 + code), time unit long
// names (62721 + code) and short names (60673 + code), and the name of the
// one cost centre a model starts with. Texts are in code page 1252: the yen
// sign is 0xA5, the pound sign 0xA3, O-umlaut 0xD6 and e-umlaut 0xEB.
#include "resources/program_resources.h"

namespace resources {

namespace {

const win::StringResource kCostingStrings[] = {
    {60161, "Dollar"},
    {60162, "Mark"},
    {60163, "Yen"},
    {60164, "Pound"},
    {60165, "Franc"},
    {60166, "Krone"},
    {60167, "Ruble"},
    {60168, "Lira"},
    {60169, "Peso"},
    {60170, "Bolivars"},
    {60171, "Percent"},
    {60172, "Schilling"},
    {60173, "Franc"},
    {60174, "Cruzado"},
    {60175, "Markkaa"},
    {60176, "Dollar"},
    {60177, "Guilder"},
    {60178, "Peseta"},
    {60179, "Krona"},
    {60180, "SwissFranc"},
    {60181, "Ekpwele"},
    {60182, "Seconds"},
    {60183, "Minutes"},
    {60184, "Hours"},
    {60185, "Days"},
    {60186, "Weeks"},
    {60187, "Months"},
    {60188, "Years"},

    {60673, "s"},
    {60674, "m"},
    {60675, "h"},
    {60676, "d"},
    {60677, "w"},
    {60678, "m"},
    {60679, "y"},

    {60929, "Dollar ($) USA"},
    {60930, "Deutsche Mark (DM) Germany"},
    {60931, "Yen (\xA5) Japan"},
    {60932, "Pound (\xA3) UK"},
    {60933, "Franc (FF) France"},
    {60934, "Krone (dkr) Denmark"},
    {60935, "Ruble (R) Russia"},
    {60936, "Lira (L.) Italy"},
    {60937, "Peso ($) Mexico"},
    {60938, "Bolivars (b) Argentina"},
    {60939, "Percent (%)"},
    {60940, "Schilling (\xD6S) Austria"},
    {60941, "Franc (BF) Belgium"},
    {60942, "Cruzado (Cr$) Brazil"},
    {60943, "Markkaa (mk) Finland"},
    {60944, "Dollar ($) French Canada"},
    {60945, "Guilder (FL) Netherlands"},
    {60946, "Peseta (Pts) Spain"},
    {60947, "Krona (skr) Sweden"},
    {60948, "Swiss Franc (Fr.) Switzerland"},
    {60949, "Ekpwele (\xEB) Equatorial Guinea"},
    {60950, "Seconds (s)"},
    {60951, "Minutes (m)"},
    {60952, "Hours (h)"},
    {60953, "Days (d)"},
    {60954, "Weeks (w)"},
    {60955, "Months (mo)"},
    {60956, "Years (y)"},

    {61185, "$%s"},
    {61186, "%s DM"},
    {61187, "\xA5 %s"},
    {61188, "\xA3%s"},
    {61189, "%s FF"},
    {61190, "%s dkr"},
    {61191, "%s R"},
    {61192, "L. %s"},
    {61193, "$%s"},
    {61194, "%s b"},
    {61195, "%s%%"},
    {61196, "\xD6S %s"},
    {61197, "%s BF"},
    {61198, "Cr$ %s"},
    {61199, "%s mk"},
    {61200, "%s $"},
    {61201, "FL %s"},
    {61202, "%s Pts"},
    {61203, "%s skr"},
    {61204, "Fr. %s"},
    {61205, "%s\xEB"},
    {61206, "%s s"},
    {61207, "%s m"},
    {61208, "%s h"},
    {61209, "%s d"},
    {61210, "%s w"},
    {61211, "%s mo"},
    {61212, "%s y"},

    {62721, "Seconds"},
    {62722, "Minutes"},
    {62723, "Hours"},
    {62724, "Days"},
    {62725, "Weeks"},
    {62726, "Months"},
    {62727, "Years"},
    {62729, "Primary"},
};

}  // namespace

const win::ResourceTable& CostingResources() {
  static const win::ResourceTable table{kCostingStrings, sizeof kCostingStrings / sizeof kCostingStrings[0],
                                        nullptr, 0};
  return table;
}

}  // namespace resources
