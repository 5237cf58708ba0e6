// A chat whose message box takes no text from a script: it cancels pastes and input events,
// and puts back its own text after any change it did not make itself, as an editor does that
// keeps a model of its own and draws the box from it.
"use strict";

const box = document.getElementById("editor");
box.contentEditable = "true";
box.setAttribute("role", "textbox");
box.setAttribute("aria-label", "Write a message");
let model = "";
for (const type of ["paste", "beforeinput", "drop"])
    box.addEventListener(type, (event) => event.preventDefault());
box.addEventListener("input", () => (box.textContent = model));
window.fixture = { field: box, text: () => model };
