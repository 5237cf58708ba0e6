// A chat whose message box is a plain textarea.
"use strict";

const box = document.createElement("textarea");
box.rows = 3;
box.setAttribute("aria-label", "Write a message");
document.getElementById("editor").append(box);
window.fixture = { field: box, text: () => box.value };
