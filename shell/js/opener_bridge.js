defineModule('opener', {
  openUrl: (url) => invoke('skiff:opener.open_url', { url }),
  openPath: (path) => invoke('skiff:opener.open_path', { path }),
  revealItem: (path) => invoke('skiff:opener.reveal_item', { path }),
});
