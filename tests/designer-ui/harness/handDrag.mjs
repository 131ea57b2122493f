// A drag of the browser's own drag and drop driven through Chromium's
// DevTools protocol, for the one thing Playwright's mouse cannot do: let go
// at a point the drag has not been over yet, as a hand does that releases
// the moment the pointer crosses into a widget. The browser then learns of
// the new target and of the drop at once, so only what the page answered on
// entering decides whether the drop is taken. Playwright's mouse always
// moves to a point before it releases there, which gives the page a second
// look. A runner for another browser gives Designer these same four steps.

export class HandDrag {
  #client;
  #data;
  #entered = false;

  constructor(client, data) {
    this.#client = client;
    this.#data = data;
  }

  /** Presses at (x, y) and moves a few pixels, so the element there starts its drag. */
  static async start(page, x, y) {
    const client = await page.context().newCDPSession(page);
    await client.send('Input.setInterceptDrags', { enabled: true });
    const intercepted = new Promise((resolve) => client.once('Input.dragIntercepted', (event) => resolve(event.data)));
    const press = { x, y, button: 'left', buttons: 1 };
    await client.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await client.send('Input.dispatchMouseEvent', { type: 'mousePressed', clickCount: 1, ...press });
    await client.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...press, x: x + 6, y: y + 3 });
    await client.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...press, x: x + 12, y: y + 6 });
    const data = await intercepted;
    await client.send('Input.setInterceptDrags', { enabled: false });
    const drag = new HandDrag(client, data);
    drag.position = { x: x + 12, y: y + 6 };
    return drag;
  }

  /** Carries the drag to (x, y) in `steps` moves from where it is. */
  async moveTo(x, y, steps = 1) {
    const from = this.position;
    for (let step = 1; step <= steps; step++) {
      const point = { x: from.x + ((x - from.x) * step) / steps, y: from.y + ((y - from.y) * step) / steps };
      await this.#client.send('Input.dispatchDragEvent', {
        type: this.#entered ? 'dragOver' : 'dragEnter',
        ...point,
        data: this.#data,
      });
      this.#entered = true;
      this.position = point;
    }
  }

  /** Lets go at (x, y), where the pointer is unless given. */
  async dropAt(x = this.position.x, y = this.position.y) {
    await this.#client.send('Input.dispatchDragEvent', { type: 'drop', x, y, data: this.#data });
    await this.#client.detach();
  }
}
