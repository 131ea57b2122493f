// Runs in the designer page's main frame after the load of a program that
// was started by a link of its scheme, as the body of an async function: the
// link's SCADA address must reach the designer, which takes it as a change.
// pause comes from page_tools.js.
const deadline = Date.now() + 15000;
while (document.querySelector('.dirty-dot') === null && Date.now() < deadline) await pause(50);
const results = { unsavedChanges: document.querySelector('.dirty-dot') !== null };
const alarms = [...document.querySelectorAll('.sidebar-header')].find((header) => header.textContent.includes('Alarms'));
alarms.click();
await pause(200);
const address = document.querySelector('input[placeholder="https://scada.example.com/api"]');
results.scadaAddress = address ? address.value : null;
return results;
