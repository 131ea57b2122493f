// The window's size is its outside; the toolbar of the browser takes part of
// it, so the window grows by what the page area lacks. A resize reaches the
// page a moment later, so the size is corrected until the page has it.
export async function fitViewport(driver, { width, height }) {
  let outer = { width, height };
  for (let attempt = 0; attempt < 20; attempt++) {
    await driver
      .manage()
      .window()
      .setRect({ x: 0, y: 0, ...outer });
    await new Promise((resolve) => setTimeout(resolve, 50));
    const [innerWidth, innerHeight] = await driver.executeScript('return [innerWidth, innerHeight];');
    if (innerWidth === width && innerHeight === height) return;
    outer = { width: outer.width + width - innerWidth, height: outer.height + height - innerHeight };
  }
  throw new Error(`the page area does not come to ${width} × ${height}`);
}
