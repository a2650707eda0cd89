// The window's first frame. Text laid out before Rubik has loaded is measured in each family of the
// fallback stack in turn, for every size the page uses, and most of those families are missing on a
// desktop that is not theirs. So the body is out of layout from its first line (the document's
// script there hides it and starts loading the faces) until the first list is built, once both faces
// have loaded (a few milliseconds from the app's own assets): the first frame lays everything out
// once, in Rubik.

// A network that is slow to bring the fonts delays the first list by no more than this.
const FONT_WAIT_MS = 400;

function fontsSettled() {
  const loads = Promise.allSettled([...(document.fonts ?? [])].map((face) => face.load()));
  return Promise.race([loads, new Promise((resolve) => setTimeout(resolve, FONT_WAIT_MS))]);
}

// Calls `build` once `ready` has settled and the fonts have, however their loads end, in the task
// that shows the body.
export function buildFirstFrame(ready, build) {
  return Promise.all([ready, fontsSettled()]).then(() => {
    document.body.hidden = false;
    build();
  });
}
