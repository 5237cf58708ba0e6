// A chat whose message box is an element made editable, with no editor behind it.
"use strict";

const box = document.getElementById("editor");
box.contentEditable = "true";
box.setAttribute("role", "textbox");
box.setAttribute("aria-label", "Write a message");
window.fixture = { field: box, text: () => box.innerText.replace(/\n$/, "") };
