// Gives a feature module its own style rules, kept beside its code rather than in the board's sheet.
// They come after the board's sheet, so a rule here wins over a board rule of the same weight.
export function addStyles(rules) {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(rules);
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}
