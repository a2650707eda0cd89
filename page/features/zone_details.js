// Says which zone a clock is on, the way calendars and invitations write it: the abbreviation in
// use at the instant shown ("IST", "CEST"), else the UTC offset, on each row's region line and in
// floating windows, and the long name with the UTC offset ("India Standard Time · UTC+5:30") as a
// row's hover text and accessible description and under the reference label.

import { addStyles } from './feature_styles.js';
import { offsetOfWall, useAbbreviations, zoneDetailsAt } from '../core/zone_time.js';

addStyles(`
.reference-zone {
  position: absolute;
  left: 50%;
  top: calc(100% - 3px);
  transform: translateX(-50%);
  font-size: 0.65rem;
  letter-spacing: 0.05em;
  color: var(--subtle);
  font-weight: 200;
  white-space: nowrap;
}
.reference-zone:empty { display: none; }
`);

export function setUp(board) {
  const detailsOf = (tz, at, wall) => zoneDetailsAt(tz, at, offsetOfWall(wall, at));
  board.addRowNote('region', (tz, at, wall) => detailsOf(tz, at, wall)?.short ?? '');
  board.addRowNote('description', (tz, at, wall) => detailsOf(tz, at, wall)?.description ?? '');
  board.addHeaderNote((tz, at, wall) => {
    const details = detailsOf(tz, at, wall);
    if (!details) return '';
    return details.abbreviation ? details.abbreviation + ' · ' + details.description : details.description;
  });
  // The abbreviations come from the tz database through the build, by the database's names, which
  // the links module gives for the engine's older ones; without them offsets stand in.
  Promise.all([import('../core/zone_abbreviations.js'), import('../core/zone_links.js')]).then(([forms, links]) => {
    useAbbreviations(forms.default, (tz) => (Object.hasOwn(links.default, tz) ? links.default[tz] : tz));
    board.updateAll();
  }).catch(() => {});
}
