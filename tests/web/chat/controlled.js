// A chat whose message box is a textarea that the page keeps in a model of its own, from its
// input events, as React keeps a controlled one, in a browser without execCommand: only a value
// set through the element's own setter and told by an input event reaches the model.
"use strict";

const box = document.createElement("textarea");
box.rows = 3;
box.setAttribute("aria-label", "Write a message");
document.getElementById("editor").append(box);
let model = "";
box.addEventListener("input", () => (model = box.value));
document.execCommand = () => false;
window.fixture = { field: box, text: () => model };
