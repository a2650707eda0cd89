#include "cities.h"
#include "place_index.h"
#include "tz_source.h"
#include "zone_moves.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// A small tz database: a renamed zone reached through a chain of links, a country served by two
// zones, summer time that still changes, one that stopped, and forms that are no abbreviations.
constexpr const char *k_tzdata_zi = R"(# version 2025b
R u 1967 2006 - O lastSu 2 0 S
R u 2007 ma - Mar Su>=8 2 1 D
R u 2007 ma - N Su>=1 2 0 S
R J 1948 o - May Sa>=1 24 1 D
R J 1948 1951 - S Sa>=8 25 0 S
Z America/Los_Angeles -7:52:58 - LMT 1883 N 18 20u
-8 u P%sT
Z America/New_York -4:56:2 - LMT 1883 N 18 17u
-5 u E%sT
Z Asia/Kolkata 5:53:28 - LMT 1854 Jun 28
5:30 - IST
Z Asia/Tokyo 9:18:59 - LMT 1887 D 31 15u
9 J J%sT
Z Europe/London -0:1:15 - LMT 1847 D
0 - GMT/BST
Z Asia/Dubai 3:41:12 - LMT 1920
4 - %z
L Asia/Kolkata Asia/Calcutta
L Asia/Calcutta Asia/Bombay
L America/Los_Angeles US/Pacific
)";

constexpr const char *k_zone_tab = "# comment\n"
                                   "US\t+404251-0740023\tAmerica/New_York\tEastern\n"
                                   "US\t+340308-1181434\tAmerica/Los_Angeles\tPacific\n"
                                   "IN\t+2232+08822\tAsia/Calcutta\n"
                                   "AE,OM\t+2518+05518\tAsia/Dubai\n";

constexpr const char *k_iso3166_tab = "#code\tname\nUS\tUnited States\nIN\tIndia\nAE\tUnited Arab "
                                      "Emirates\nOM\tOman\nGB\tBritain (UK)\n";

place_gen::tz_source fixture_source() {
  place_gen::tz_source source;
  std::istringstream zi(k_tzdata_zi);
  std::istringstream tab(k_zone_tab);
  std::istringstream iso(k_iso3166_tab);
  place_gen::read_tzdata_zi(zi, source);
  place_gen::read_zone_tab(tab, source);
  place_gen::read_iso3166_tab(iso, source);
  return source;
}

std::vector<place_gen::city> fixture_cities(const std::string &tsv) {
  std::istringstream in(tsv);
  return place_gen::read_cities(in);
}

TEST(place_index, links_lead_to_the_zone_named_today) {
  const auto source = fixture_source();
  EXPECT_EQ(source.links.at("Asia/Calcutta"), "Asia/Kolkata");
  EXPECT_EQ(source.links.at("Asia/Bombay"), "Asia/Kolkata") << "a chain of links is followed";
  const auto links = place_gen::write_zone_links(source);
  EXPECT_NE(links.find("\"Asia/Bombay\":\"Asia/Kolkata\""), std::string::npos) << links;
  EXPECT_EQ(links.rfind("export default {", 0), 0u) << links;
}

TEST(place_index, abbreviations_in_use_today) {
  const auto source = fixture_source();
  const struct {
    const char *zone;
    std::set<std::string> abbreviations;
  } cases[] = {
      {"America/Los_Angeles", {"PDT", "PST"}},
      {"Asia/Tokyo", {"JST"}},
      {"Europe/London", {"BST", "GMT"}},
      {"Asia/Kolkata", {"IST"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_TRUE(source.abbreviations.contains(c.zone));
    EXPECT_EQ(source.abbreviations.at(c.zone), c.abbreviations);
  }
  EXPECT_FALSE(source.abbreviations.contains("Asia/Dubai")) << "numeric forms are no abbreviation";
}

// The board shows the form in use at an instant by the zone's offset then, so each form must
// carry the offset it is written at, summer forms included, and Ireland's winter "negative" save.
TEST(place_index, abbreviations_by_the_offset_they_are_written_at) {
  std::istringstream zi(R"(# version 2025b
R u 2007 ma - Mar Su>=8 2 1 D
R u 2007 ma - N Su>=1 2 0 S
R E 1981 ma - Mar lastSu 1u 1 S
R E 1996 ma - O lastSu 1u 0 -
R I 1981 ma - Mar lastSu 1u 0 -
R I 1996 ma - O lastSu 1u -1 -
Z America/Los_Angeles -7:52:58 - LMT 1883 N 18 20u
-8 u P%sT
Z Europe/Paris 0:9:21 - LMT 1891 Mar 16
1 E CE%sT
Z Europe/Dublin -0:25:21 - LMT 1880 Au 2
1 I IST/GMT
Z Asia/Kolkata 5:53:28 - LMT 1854 Jun 28
5:30 - IST
Z Asia/Kathmandu 5:41:16 - LMT 1920
5:45 - %z
Z Etc/UTC 0 - UTC
)");
  place_gen::tz_source source;
  place_gen::read_tzdata_zi(zi, source);
  const struct {
    const char *zone;
    std::map<int, std::string> forms;
  } cases[] = {
      {"America/Los_Angeles", {{-480, "PST"}, {-420, "PDT"}}},
      {"Europe/Paris", {{60, "CET"}, {120, "CEST"}}},
      {"Europe/Dublin", {{0, "GMT"}, {60, "IST"}}},
      {"Asia/Kolkata", {{330, "IST"}}},
      {"Etc/UTC", {{0, "UTC"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_TRUE(source.abbreviation_at.contains(c.zone));
    EXPECT_EQ(source.abbreviation_at.at(c.zone), c.forms);
  }
  EXPECT_FALSE(source.abbreviation_at.contains("Asia/Kathmandu"))
      << "a numeric form is no abbreviation";
  // The module carries each zone's forms over time, read from its compiled file.
  EXPECT_TRUE(place_gen::read_zone_files("/usr/share/zoneinfo", source).empty());
  const auto module = place_gen::write_zone_abbreviations(source);
  EXPECT_EQ(module.rfind("export default {", 0), 0u) << module;
  EXPECT_NE(module.find(",60,\"CET\",120,\"CEST\"]]"), std::string::npos) << module;
  EXPECT_NE(module.find("\"Asia/Kathmandu\":[[null,330,\"\",341,\"LMT\",345,\"\"]]"), std::string::npos)
      << "a numeric form is kept as none: " << module;
  EXPECT_NE(module.find("export const edition = \"2025b\";"), std::string::npos) << module;
}

TEST(place_index, offsets_in_use_today) {
  const auto source = fixture_source();
  const struct {
    const char *zone;
    std::set<int> minutes;
  } cases[] = {
      {"America/Los_Angeles", {-480, -420}},
      {"Asia/Kolkata", {330}},
      {"Asia/Tokyo", {540}},
      {"Asia/Dubai", {240}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_TRUE(source.offsets.contains(c.zone));
    EXPECT_EQ(source.offsets.at(c.zone), c.minutes);
  }
}

// A negative offset with minutes is negative as a whole: -3:30 is three and a half hours west.
TEST(place_index, offsets_west_of_utc_keep_their_minutes) {
  std::istringstream zi(R"(# version 2025b
R C 2007 ma - Mar Su>=8 2 1 D
R C 2007 ma - N Su>=1 2 0 S
Z America/St_Johns -3:30:52 - LMT 1884
-3:30 C N%sT
Z Pacific/Marquesas -9:18 - LMT 1912 O
-9:30 - %z
)");
  place_gen::tz_source source;
  place_gen::read_tzdata_zi(zi, source);
  const struct {
    const char *zone;
    std::set<int> minutes;
  } cases[] = {
      {"America/St_Johns", {-210, -150}},
      {"Pacific/Marquesas", {-570}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.zone);
    ASSERT_TRUE(source.offsets.contains(c.zone));
    EXPECT_EQ(source.offsets.at(c.zone), c.minutes);
  }
  EXPECT_EQ(source.abbreviations.at("America/St_Johns"), (std::set<std::string>{"NDT", "NST"}));
}

TEST(place_index, countries_cities_and_duplicate_names) {
  const auto source = fixture_source();
  const auto index = place_gen::write_place_index(
      source,
      fixture_cities("Mumbai\tMumbai\tIN\t12691836\tAsia/Bombay\n"
                     "San Francisco\tSan Francisco\tUS\t864816\tAmerica/Los_Angeles\n"
                     "San Francisco\tSan Francisco\tUS\t20000\tAmerica/Los_Angeles\n"
                     "Springfield\tSpringfield\tUS\t160000\tAmerica/New_York\n"
                     "Springfield\tSpringfield\tUS\t110000\tAmerica/Los_Angeles\n"
                     "Zürich\tZurich\tCH\t341730\tEurope/Zurich\n"
                     "Mañana\tManyana\tUS\t50000\tAmerica/New_York\n"
                     "Chikmagalūr\tChikmagalur\tIN\t40000\tAsia/Kolkata\n"
                     "100% Town\t100 Town\tUS\t30000\tAmerica/New_York\n"
                     "Pristina\tPristina\tXK\t550000\tEurope/Belgrade\n"
                     "Cardiff\tCardiff\tGB\t350000\tEurope/London\n"
                     "Hamlet\tHamlet\tUS\t900\tAmerica/New_York\n"
                     "broken line\tUS\n"
                     "Nowhere\tNowhere\tUS\tmany\tAmerica/New_York\n"),
      {{"US", {"USA", "United States"}}, {"XK", {"Kosovo"}}, {"AE", {"Emirates"}}});
  // Zones are numbered in name order: Los_Angeles 0, New_York 1, Calcutta 2, Dubai 3, Kolkata 4,
  // ...
  const struct {
    const char *name;
    const char *text;
    bool present;
  } cases[] = {
      {"zones by today's name, and countries' zones as their tables spell them",
       "\"zones\":[\"America/Los_Angeles\",\"America/New_York\",\"Asia/Calcutta\","
       "\"Asia/Dubai\",\"Asia/Kolkata\",\"Asia/Tokyo\"",
       true},
      {"a country of two zones lists both", "[\"US\",\"United States\",[0,1],[\"united states\",\"usa\"]]", true},
      {"a zone of two countries is in each", "[\"OM\",\"Oman\",[3],[\"oman\"]]", true},
      {"a country's zone keeps the spelling of its table", "[\"IN\",\"India\",[2],[\"india\"]]", true},
      {"a country without a table line is served by its cities' zones",
       "[\"XK\",\"Kosovo\",[6],[\"kosovo\"]]", true},
      {"a country by its English name, found by every name folded once",
       "[\"AE\",\"United Arab Emirates\",[3],[\"united arab emirates\",\"emirates\"]]", true},
      {"a country whose English name is not the tables' own",
       "[\"GB\",\"United Kingdom\",[7],[\"united kingdom\",\"britain uk\"]]", true},
      {"ambiguous abbreviation keeps its zones, with the offset it names there", "[\"PST\",[0],[-480]]", true},
      {"an offset and its zones", "[330,[4]]", true},
      {"a city in a zone reached through links", "Mumbai\\tIN\\t4\\n", true},
      {"a city of a two-zone country, in its own zone only", "San Francisco\\tUS\\t0\\n", true},
      {"a name twice in one zone, once", "San Francisco\\tUS\\t0\\nSan Francisco", false},
      {"one name in two zones, in each", "Springfield\\tUS\\t1\\n", true},
      {"one name in two zones, in each (second)", "Springfield\\tUS\\t0\\n", true},
      {"an accented name keeps its spelling, as an escape", "Z\\u00fcrich\\tCH\\t8\\n", true},
      {"a character above U+00FF is percent-encoded", "\\nChikmagal%C5%ABr\\tIN\\t4\\n", true},
      {"and so is a percent sign", "\\n100%25 Town\\tUS\\t1\\n", true},
      {"names folded for search line for line, the ASCII one only when it folds otherwise",
       "\"cityKeys\":\"\\nmumbai\\nsan francisco\\npristina\\ncardiff\\nzurich\\nspringfield\\nspringfield\\n"
       "manana\\tmanyana\\nchikmagalur\\n100 town\\n\"",
       true},
      {"small places are left out", "Hamlet", false},
      {"unreadable lines are left out", "Nowhere", false},
      {"most populous first", "\"cities\":\"Mumbai\\t", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(index.find(c.text) != std::string::npos, c.present) << index;
  }
  EXPECT_TRUE(std::all_of(index.begin(), index.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      << "the index is plain ASCII, every other character an escape";
}

// Each name and country of an index's city lines (escaped inside its JSON string) to the zone
// number of its first, most populous line.
std::map<std::string, std::string> city_zones(const std::string &index) {
  std::map<std::string, std::string> zones;
  const std::string key = "\"cities\":\"";
  const auto start = index.find(key);
  if (start == std::string::npos)
    return zones;
  for (auto at = start + key.size(), end = index.find("\\n", at); end != std::string::npos;
       at = end + 2, end = index.find("\\n", at)) {
    const auto line = index.substr(at, end - at);
    const auto second = line.find("\\t", line.find("\\t") + 2);
    if (second == std::string::npos)
      continue;
    const auto zone = line.substr(second + 2);
    zones.emplace(line.substr(0, second), zone.substr(0, zone.find("\\t")));
  }
  return zones;
}

TEST(place_index, country_names_are_read_from_their_list) {
  std::istringstream in("# code\tname\nUS\tUSA\nGB\tUK\r\nGB\tGreat Britain\nUSA\tno code\nNL\n\n");
  const auto aliases = place_gen::read_country_aliases(in);
  const place_gen::country_aliases expected = {{"US", {"USA"}}, {"GB", {"UK", "Great Britain"}}};
  EXPECT_EQ(aliases, expected);
}

TEST(place_index, english_names_are_read_from_their_list) {
  std::istringstream in("# local name\tcountry code\tEnglish name\n"
                        "Köln\tDE\tCologne\r\n"
                        "Genève\tCH\tGeneva\n"
                        "Gent\tBE\n"
                        "Brugge\tBEL\tBruges\n"
                        "\tBE\tAntwerp\n");
  const auto names = place_gen::read_english_names(in);
  ASSERT_EQ(names.size(), 2u) << "comments, short lines and bad country codes are skipped";
  EXPECT_EQ(names[0].local_name, "Köln");
  EXPECT_EQ(names[0].country, "DE");
  EXPECT_EQ(names[0].name, "Cologne") << "a Windows line end is not part of the name";
  EXPECT_EQ(names[1].name, "Geneva");
}

TEST(place_index, english_names_find_the_city_beside_its_own_name) {
  const auto source = fixture_source();
  auto cities = fixture_cities("Köln\tKoeln\tDE\t963395\tEurope/Berlin\n"
                               "Sevilla\tSevilla\tES\t684234\tEurope/Madrid\n"
                               "Sevilla\tSevilla\tCO\t43738\tAmerica/Bogota\n"
                               "Geneva\tGeneva\tUS\t21806\tAmerica/New_York\n"
                               "Genève\tGeneve\tCH\t183981\tEurope/Zurich\n"
                               "Portland\tPortland\tUS\t652503\tAmerica/Los_Angeles\n"
                               "Portland\tPortland\tUS\t66881\tAmerica/New_York\n");
  std::istringstream list("Köln\tDE\tCologne\n"
                          "Sevilla\tES\tSeville\n"
                          "Genève\tCH\tGeneva\n"
                          "Portland\tUS\tRose City\n"
                          "Bruxelles\tBE\tBrussels\n"
                          "Köln\tAT\tCologne\n");
  const auto unmatched = place_gen::add_english_names(cities, place_gen::read_english_names(list));
  ASSERT_EQ(unmatched.size(), 2u) << "names without their city are handed back";
  EXPECT_EQ(unmatched[0].local_name, "Bruxelles");
  EXPECT_EQ(unmatched[1].country, "AT") << "a name applies in its own country only";

  const auto zones = city_zones(place_gen::write_place_index(source, cities));
  // [case, name and country of a line, the place whose zone it carries (itself when only its
  // presence counts), or "" when there must be no such line]
  const struct {
    const char *name;
    const char *city;
    const char *same_zone_as;
  } cases[] = {
      {"the English name, in the city's zone", "Cologne\\tDE", "K\\u00f6ln\\tDE"},
      {"the local name stays", "K\\u00f6ln\\tDE", "K\\u00f6ln\\tDE"},
      {"a name only for the country it is given for", "Seville\\tES", "Sevilla\\tES"},
      {"the same local name abroad gets none", "Seville\\tCO", ""},
      {"a town of the English name elsewhere keeps its place", "Geneva\\tUS", "Geneva\\tUS"},
      {"the English name beside another place of that name", "Geneva\\tCH", "Gen\\u00e8ve\\tCH"},
      {"the most populous place of the local name gets it", "Rose City\\tUS", "Portland\\tUS"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.same_zone_as == '\0') {
      EXPECT_FALSE(zones.contains(c.city));
      continue;
    }
    ASSERT_TRUE(zones.contains(c.city));
    ASSERT_TRUE(zones.contains(c.same_zone_as));
    EXPECT_EQ(zones.at(c.city), zones.at(c.same_zone_as));
  }
}

TEST(place_index, names_cannot_break_out_of_their_string) {
  auto source = fixture_source();
  source.country_names["QZ"] = "Land\" \\ \xE2\x80\xA8</script>";
  const auto index = place_gen::write_place_index(
      source, fixture_cities("Quote\" \\ \xE2\x80\xA8</script>\tQuote\tQZ\t50000\tAmerica/New_York\n"));
  for (const std::string_view escaped : {"Quote\\\" \\\\ %E2%80%A8\\u003c/script\\u003e\\tQZ",
                                         "\"Land\\\" \\\\ \\u2028\\u003c/script\\u003e\""})
    EXPECT_NE(index.find(escaped), std::string::npos) << escaped << " in " << index;
  for (const std::string_view raw : {"</script", "\xE2\x80\xA8"})
    EXPECT_EQ(index.find(raw), std::string::npos) << "a raw " << raw << " in " << index;
}

} // namespace

// A zone's forms over time: an offset written another way starts a new era at that transition, the
// footer's rule runs on from the last one, and numeric forms are kept as "" so that a later
// abbreviation never reaches back over them.
TEST(abbreviation_eras, a_new_form_of_an_offset_starts_an_era) {
  zoneinfo_gen::tzif_zone zone;
  zone.types = {{9017, false}, {10800, false}, {14400, true}, {14400, false}, {10800, false}};
  zone.designations = {"LMT", "MSK", "MSD", "MSK", "+03"};
  zone.transitions = {{-1688265017, 1}, {1000, 2}, {2000, 1}, {1301180400, 3}, {1414274400, 1}};
  zone.footer = "MSK-3";
  using era = place_gen::abbreviation_era;
  const std::vector<era> expected = {
      {std::nullopt, {{150, "LMT"}, {180, "MSK"}, {240, "MSD"}}},
      {1301180400, {{240, "MSK"}, {180, "MSK"}}},
  };
  EXPECT_EQ(place_gen::abbreviation_eras(zone), expected);

  zone.transitions.push_back({1500000000, 4});
  zone.footer = "<+03>-3";
  const auto eras = place_gen::abbreviation_eras(zone);
  ASSERT_EQ(eras.size(), 3u);
  EXPECT_EQ(eras.back(), (era{1500000000, {{180, ""}}}));
}

TEST(abbreviation_eras, the_footer_s_summer_form_joins_the_last_era) {
  zoneinfo_gen::tzif_zone zone;
  zone.types = {{-28378, false}, {-28800, false}};
  zone.designations = {"LMT", "PST"};
  zone.transitions = {{-2717640000, 1}};
  zone.footer = "PST8PDT,M3.2.0,M11.1.0";
  const auto eras = place_gen::abbreviation_eras(zone);
  ASSERT_EQ(eras.size(), 1u);
  EXPECT_EQ(eras[0].forms, (std::map<int, std::string>{{-473, "LMT"}, {-480, "PST"}, {-420, "PDT"}}));
}

// The tz database's splits after the city list was made, from the zones of one country that agree
// from 1970 on until then; the moves settle them and put the region's cities in the new zone.
TEST(zone_moves, a_split_after_the_list_was_made_needs_its_cities_moved) {
  std::istringstream zone_tab("CL\t-3327-07040\tAmerica/Santiago\tmost of Chile\n"
                              "CL\t-4534-07204\tAmerica/Coyhaique\tAysen Region\n"
                              "CL\t-5309-07055\tAmerica/Punta_Arenas\tRegion of Magallanes\n"
                              "MX\t+2838-10605\tAmerica/Chihuahua\tChihuahua (most areas)\n"
                              "MX\t+3144-10629\tAmerica/Ciudad_Juarez\tChihuahua (US border - west)\n"
                              "MX\t+2934-10425\tAmerica/Ojinaga\tChihuahua (US border - east)\n");
  place_gen::tz_source source;
  place_gen::read_zone_tab(zone_tab, source);
  std::istringstream moves_text("# moves\nlist made\t2023-03-05\n"
                                "CL\tCoyhaique\tAmerica/Santiago\tAmerica/Coyhaique\n"
                                "CL\tPuerto Aysén\tAmerica/Santiago\tAmerica/Coyhaique\n"
                                "CL\tNowhere\tAmerica/Santiago\tAmerica/Coyhaique\n");
  const auto moves = place_gen::read_zone_moves(moves_text);
  EXPECT_EQ(moves.list_made, 1677974400);
  ASSERT_EQ(moves.moves.size(), 3u);

  const auto splits = place_gen::splits_after("/usr/share/zoneinfo", source.country_zones, moves.list_made);
  ASSERT_EQ(splits.size(), 2u) << "one pair, both ways round";
  EXPECT_EQ(splits[0].from, "America/Coyhaique");
  EXPECT_EQ(splits[0].to, "America/Santiago");
  EXPECT_EQ(splits[0].at, 1742439600) << "2025-03-20 03:00 UTC, when Aysén's UTC-3 became its standard time";
  EXPECT_TRUE(place_gen::unsettled_splits(splits, moves).empty());
  const auto unsettled = place_gen::unsettled_splits(splits, {moves.list_made, {}});
  ASSERT_EQ(unsettled.size(), 1u) << "a pair is one split to settle";
  // Splits the list was made after are its own: Ciudad Juárez has its zone in the list already.
  const auto earlier = place_gen::splits_after("/usr/share/zoneinfo", source.country_zones,
                                               moves.list_made - 2 * 365 * 86400);
  EXPECT_EQ(std::ranges::count_if(earlier, [](const auto &s) { return s.to == "America/Ciudad_Juarez"; }), 1);

  std::vector<place_gen::city> cities = {
      {"Coyhaique", "Coyhaique", "CL", 45787, "America/Santiago"},
      {"Puerto Aysén", "Puerto Aysen", "CL", 16936, "America/Santiago"},
      {"Puerto Montt", "Puerto Montt", "CL", 245902, "America/Santiago"},
  };
  const auto unmatched = place_gen::apply_zone_moves(cities, moves);
  EXPECT_EQ(cities[0].zone, "America/Coyhaique");
  EXPECT_EQ(cities[1].zone, "America/Coyhaique");
  EXPECT_EQ(cities[2].zone, "America/Santiago");
  ASSERT_EQ(unmatched.size(), 1u);
  EXPECT_EQ(unmatched[0].city, "Nowhere");
}

// An abbreviation that names several offsets lists its zones by the people living on each offset,
// then by their own people, each with the offset it names there: "IST" is India's first.
TEST(place_index, an_abbreviation_s_zones_come_most_people_s_first) {
  std::istringstream zi(R"(# version 2025b
R Z 2013 ma - Mar F>=23 2 1 D
R Z 2013 ma - O lastSu 2 0 S
R I 1981 ma - Mar lastSu 1u 0 -
R I 1996 ma - O lastSu 1u -1 -
Z Asia/Kolkata 5:53:28 - LMT 1854 Jun 28
5:30 - IST
Z Asia/Jerusalem 2:20:54 - LMT 1880
2 Z I%sT
Z Europe/Dublin -0:25:21 - LMT 1880 Au 2
1 I IST/GMT
Z America/New_York -4:56:2 - LMT 1883 N 18 17u
-5 - EST
Z America/Toronto -5:17:32 - LMT 1895
-5 - EST
)");
  place_gen::tz_source source;
  place_gen::read_tzdata_zi(zi, source);
  std::istringstream list("Dublin\tDublin\tIE\t1200000\tEurope/Dublin\n"
                          "Jerusalem\tJerusalem\tIL\t900000\tAsia/Jerusalem\n"
                          "Haifa\tHaifa\tIL\t500000\tAsia/Jerusalem\n"
                          "Pune\tPune\tIN\t300000\tAsia/Kolkata\n"
                          "Mumbai\tMumbai\tIN\t12000000\tAsia/Kolkata\n"
                          "Toronto\tToronto\tCA\t2600000\tAmerica/Toronto\n"
                          "New York\tNew York\tUS\t8000000\tAmerica/New_York\n");
  const auto index = place_gen::write_place_index(source, place_gen::read_cities(list));
  // Zones in name order: New_York 0, Toronto 1, Jerusalem 2, Kolkata 3, Dublin 4.
  const struct {
    const char *name;
    const char *text;
  } cases[] = {
      {"offsets by their people, each beside its zones", "[\"IST\",[3,2,4],[330,120,60]]"},
      {"one offset's zones by their own people", "[\"EST\",[0,1],[-300,-300]]"},
  };
  for (const auto &c : cases)
    EXPECT_NE(index.find(c.text), std::string::npos) << c.name << "\n" << index;
}
