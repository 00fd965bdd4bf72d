// Links out of the app: a target="_blank" link (the start-up script's link
// handling) and then a link the user clicks in the page itself (the window's
// navigation rule). The test clicks the second one with the mouse.
const blank = document.createElement('a');
blank.href = 'https://example.com/nouvel-onglet';
blank.target = '_blank';
blank.textContent = 'nouvel onglet';
document.body.appendChild(blank);
blank.click();

const same = document.createElement('a');
same.href = 'https://example.com/meme-fenetre';
same.textContent = 'même fenêtre';
same.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:#fff;display:block';
document.body.appendChild(same);
return 'ok';
